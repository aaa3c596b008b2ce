/*
 * Renders a score into interleaved stereo samples that loop. RenderScoreBlocks drives the work:
 * MixScore walks the song in blocks, each InstrumentStream adds its sounding notes and echo to
 * shared sums, and one Reverb takes the instruments' sends. What rings past the loop point is
 * added to the start, the middle waits in a RenderSpill, and two further passes find the peak and
 * hand out the scaled result. Voices, echo rings and filters carry their state from block to
 * block, so blocks must be made in order from frame 0.
 */
#include "game/content/music_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>

#include "engine/audio/synth.h"

namespace Korvane {
namespace {

using Engine::Synth::Biquad;
using Engine::Synth::Decay;
using Engine::Synth::kTwoPi;
using Engine::Synth::Noise;
using Engine::Synth::Oscillator;
using Engine::Synth::Wave;

constexpr int kRate = 44100;
constexpr float kRateF = static_cast<float>(kRate);
constexpr float kTail = 3.0f;  // seconds of ringing carried over to the loop's start

// Turns a detune in hundredths of a semitone into a frequency factor: 1200 gives 2, and 8 gives
// about 1.0046.
float Cents(float c) { return std::pow(2.0f, c / 1200.0f); }

// One sounding note: the next sample of its voice each call, `frames` long. Each voice is a small synth of its own.
struct NoteVoice {
    // First frame of the note, counted from the start of the song.
    long start = 0;
    long frames = 0;
    // Samples already taken from `next`. It carries over block edges, so a long note resumes where
    // it stopped.
    long done = 0;
    float velocity = 1.0f;
    // Takes the time in seconds since the note began. Most voices keep oscillator or filter state
    // inside, so call it once per frame, in order, and no more than `frames` times. It stays empty
    // when the synth name matches no voice.
    std::function<float(float)> next;
};

// The random draws a note's voice starts from, taken in the song's note order so a song always sounds the same.
using VoiceDraws = std::array<float, 4>;

// Holds the drum samples and builds a voice for each note. Drum voices point into drums_, so this
// object must stay in place and outlive the voices it makes. The drums take their noise first, in
// the constructor, and pad notes draw from the same source afterwards.
class NoteVoices {
public:
    explicit NoteVoices(uint32_t seed) : noise_(seed) { BuildDrums(); }

    // Pad notes are the ones that use up random numbers; other synths get zeros, so adding a bass
    // note does not shift the draws of the pads after it.
    VoiceDraws Draw(const std::string& synth) {
        VoiceDraws d{};
        if (synth == "pad")
            for (float& x : d) x = noise_.Uniform();
        return d;
    }

    // Builds the closure that will play one note. It is const and takes its randomness from
    // `draws`, so voices can be made in order of start time without changing how they sound. An
    // unknown synth name leaves `next` empty and `frames` at 0, which InstrumentStream::Add skips.
    NoteVoice Make(const std::string& synth, const ScoreNote& n, const VoiceDraws& draws) const {
        const float f = Engine::Synth::NoteFrequency(n.midi);
        const float held = static_cast<float>(n.length);
        NoteVoice v;
        v.start = static_cast<long>(std::lround(n.start * kRateF));
        v.velocity = n.velocity;
        // Sets the voice's length, cut to whole frames (0.5 s gives 22050), and moves the closure
        // with its state into `next`.
        auto emit = [&](float seconds, auto&& voice) {
            v.frames = static_cast<long>(seconds * kRateF);
            v.next = std::move(voice);
        };
        if (synth == "drums") {
            // For drums the note number picks the sample. It is clamped to 0 to 6, so a number of
            // 40 plays the last drum.
            const auto* hit = &drums_[static_cast<size_t>(std::clamp(static_cast<int>(n.midi), 0, static_cast<int>(drums_.size()) - 1))];
            v.frames = static_cast<long>(hit->size());
            // The index is not checked here; `frames` equals the sample's size, and Add stops
            // there. The note's own length is ignored, so a hit rings out in full.
            v.next = [hit, i = size_t{0}](float) mutable { return (*hit)[i++]; };
        } else if (synth == "pad") {
            // Three saws, 8 cents apart, start at random phases so that notes struck together do
            // not line up.
            std::array<Oscillator, 3> saws{Oscillator(Wave::Saw, draws[0]), Oscillator(Wave::Saw, draws[1]), Oscillator(Wave::Saw, draws[2])};
            const Engine::Synth::Envelope env(0.6f, 1.2f, 0.8f, 1.6f);
            emit(env.Length(held), [=, lp = Biquad(), counter = 0, lfoPhase = draws[3] * kTwoPi](float t) mutable {
                // The cutoff swings between 400 and 1400 Hz, once in about 8.3 s, from a random
                // point for each note. Retuning every 64 samples (about 1.5 ms) saves work, and
                // the counter starts at 0 so the filter is set before its first sample.
                if (counter++ % 64 == 0) lp.Set(Biquad::Type::LowPass, 900.0f + 500.0f * std::sin(lfoPhase + kTwoPi * 0.12f * t), 0.8f, kRateF);
                const float x = saws[0].Next(f * Cents(-8), kRateF) + saws[1].Next(f, kRateF) + saws[2].Next(f * Cents(8), kRateF);
                return lp.Process(x) * 0.22f * env.At(t, held);
            });
        } else if (synth == "epiano") {
            // Two-operator FM: a bright strike that mellows, with a short metallic tine on top.
            const float release = 0.25f;
            const float velocity = n.velocity;
            emit(held + release, [=](float t) {
                // The last factor fades the note in over 2 ms to avoid a click. After `held` a
                // second, faster decay is multiplied in, so a released key dies away within the
                // extra 0.25 s.
                const float amp = Decay(t, 1.4f) * (t < held ? 1.0f : Decay(t - held, release / 4.0f)) * std::min(1.0f, t / 0.002f);
                // Velocity also scales the modulation depth, by 0.6 at velocity 0 and 1.1 at
                // velocity 1, so a harder note is brighter as well as louder. Add applies the
                // loudness itself.
                const float index = (1.2f * Decay(t, 0.35f) + 0.25f) * (0.6f + 0.5f * velocity);
                // Modulator and carrier share the frequency f, which keeps the added overtones on
                // multiples of f.
                const float body = std::sin(kTwoPi * f * t + index * std::sin(kTwoPi * f * t));
                const float tine = std::sin(kTwoPi * f * 7.0f * t) * Decay(t, 0.025f) * 0.25f;
                return (body + tine) * amp * 0.35f;
            });
        } else if (synth == "bell") {
            emit(held + 1.5f, [=](float t) {
                // Tremolo five times a second, between 0.7 and 1.0 of the level.
                const float trem = 0.85f + 0.15f * std::sin(kTwoPi * 5.0f * t);
                // The partials at 4 and 10 times f fade sooner than the fundamental, so the strike
                // is bright and the ring is nearly pure.
                const float x = std::sin(kTwoPi * f * t) * Decay(t, 1.3f) + 0.3f * std::sin(kTwoPi * f * 4.0f * t) * Decay(t, 0.3f) +
                                0.1f * std::sin(kTwoPi * f * 10.0f * t) * Decay(t, 0.06f);
                return x * trem * std::min(1.0f, t / 0.003f) * 0.35f * (t < held ? 1.0f : Decay(t - held, 0.4f));
            });
        } else if (synth == "softbass") {
            const Engine::Synth::Envelope env(0.008f, 0.4f, 0.75f, 0.09f);
            emit(env.Length(held), [=](float t) {
                const float x = std::sin(kTwoPi * f * t) + 0.3f * std::sin(kTwoPi * 2.0f * f * t) + 0.1f * std::sin(kTwoPi * 3.0f * f * t);
                // tanh rounds off the peaks and stays within 1, so the voice cannot pass 0.45
                // times the envelope.
                return std::tanh(1.3f * x) * 0.45f * env.At(t, held);
            });
        } else if (synth == "bass") {
            const Engine::Synth::Envelope env(0.003f, 0.2f, 0.85f, 0.06f);
            emit(env.Length(held), [=, saw = Oscillator(Wave::Saw), square = Oscillator(Wave::Square), lp = Biquad(), counter = 0](float t) mutable {
                // The cutoff falls toward 260 Hz as the decay runs out, which gives each note its
                // bite at the front. As in the pad, the counter's first step sets the filter
                // before it is used.
                if (counter++ % 32 == 0) lp.Set(Biquad::Type::LowPass, 260.0f + 2200.0f * Decay(t, 0.09f), 1.4f, kRateF);
                // The square runs at half of f, an octave below the saw, for weight.
                const float x = lp.Process(0.7f * saw.Next(f, kRateF) + 0.4f * square.Next(f * 0.5f, kRateF));
                return std::tanh(1.8f * x) * 0.4f * env.At(t, held);
            });
        } else if (synth == "pluck") {
            emit(held + 0.06f, [=, saw = Oscillator(Wave::Saw), square = Oscillator(Wave::Square, 0.25f), lp = Biquad(), counter = 0](float t) mutable {
                if (counter++ % 32 == 0) lp.Set(Biquad::Type::LowPass, 700.0f + 4200.0f * Decay(t, 0.07f), 2.0f, kRateF);
                const float amp = Decay(t, 0.22f) * (t < held ? 1.0f : Decay(t - held, 0.015f)) * std::min(1.0f, t / 0.002f);
                // The square is 0.2 percent sharp, so it drifts slowly against the saw: at 440 Hz
                // the two beat a little under once a second.
                return lp.Process(0.6f * saw.Next(f, kRateF) + 0.4f * square.Next(f * 1.002f, kRateF)) * amp * 0.35f;
            });
        } else if (synth == "lead") {
            const Engine::Synth::Envelope env(0.012f, 0.3f, 0.75f, 0.18f);
            emit(env.Length(held), [=, a = Oscillator(Wave::Saw), b = Oscillator(Wave::Saw, 0.5f), sub = Oscillator(Wave::Square),
                                    lp = Biquad(Biquad::Type::LowPass, 3200.0f, 1.0f, kRateF)](float t) mutable {
                // Vibrato waits 0.22 s, then deepens over 0.25 s to 1.2 percent; at 0.345 s it is
                // half way, 0.6 percent. Short notes stay straight, and the ramp from zero avoids
                // a jump in pitch.
                const float vib = 1.0f + (t > 0.22f ? 0.012f * std::sin(kTwoPi * 5.5f * t) * std::min(1.0f, (t - 0.22f) * 4.0f) : 0.0f);
                const float x = a.Next(f * vib * Cents(-7), kRateF) + b.Next(f * vib * Cents(7), kRateF) + 0.3f * sub.Next(f * vib * 0.5f, kRateF);
                return lp.Process(x) * 0.22f * env.At(t, held);
            });
        }
        return v;
    }

private:
    // Renders each drum once, and notes then replay the samples. The noisy drums share noise_, so
    // reordering these calls or changing a length changes the noise the later ones receive.
    void BuildDrums() {
        // Calls `voice` once per sample in rising time, which the running phases and filters
        // captured below depend on.
        auto make = [&](float seconds, auto&& voice) {
            std::vector<float> out(static_cast<size_t>(seconds * kRateF));
            for (size_t i = 0; i < out.size(); ++i) out[i] = voice(static_cast<float>(i) / kRateF);
            return out;
        };
        Biquad snareBand(Biquad::Type::BandPass, 1900.0f, 0.7f, kRateF);
        Biquad hatHigh(Biquad::Type::HighPass, 7500.0f, 0.7f, kRateF);
        Biquad openHigh(Biquad::Type::HighPass, 6500.0f, 0.7f, kRateF);
        Biquad clapBand(Biquad::Type::BandPass, 1200.0f, 1.2f, kRateF);
        Biquad rimBand(Biquad::Type::BandPass, 1700.0f, 4.0f, kRateF);
        float kickPhase = 0.0f, tomPhase = 0.0f;
        drums_[Kick] = make(0.45f, [&](float t) {
            // The pitch drops toward 48 Hz, so the phase is summed step by step; sin of 2 pi f t
            // with a changing f would bend the pitch wrongly. The tom does the same.
            kickPhase += kTwoPi * (48.0f + 110.0f * Decay(t, 0.03f)) / kRateF;
            return std::tanh(1.5f * std::sin(kickPhase) * Decay(t, 0.2f)) * 0.95f + noise_.White() * 0.15f * Decay(t, 0.003f);
        });
        drums_[Snare] = make(0.3f, [&](float t) {
            return 0.45f * std::sin(kTwoPi * 185.0f * t) * Decay(t, 0.05f) + snareBand.Process(noise_.White()) * 1.1f * Decay(t, 0.09f);
        });
        drums_[HiHat] = make(0.08f, [&](float t) { return hatHigh.Process(noise_.White()) * 0.45f * Decay(t, 0.018f); });
        drums_[OpenHat] = make(0.35f, [&](float t) { return openHigh.Process(noise_.White()) * 0.35f * Decay(t, 0.11f); });
        drums_[Clap] = make(0.3f, [&](float t) {
            float burst = 0.0f;
            // Three bursts at 0, 11 and 22 ms make the clap. The first two die quickly and the
            // third has the long 0.07 tail. Taking the largest instead of the sum keeps
            // overlapping bursts from piling up.
            for (float at : {0.0f, 0.011f, 0.022f}) if (t >= at) burst = std::max(burst, Decay(t - at, at < 0.02f ? 0.004f : 0.07f));
            return clapBand.Process(noise_.White()) * 1.3f * burst;
        });
        drums_[Tom] = make(0.4f, [&](float t) {
            tomPhase += kTwoPi * (95.0f + 60.0f * Decay(t, 0.05f)) / kRateF;
            return std::sin(tomPhase) * Decay(t, 0.16f) * 0.8f;
        });
        drums_[Rim] = make(0.06f, [&](float t) { return rimBand.Process(noise_.White()) * 2.0f * Decay(t, 0.01f) + 0.3f * std::sin(kTwoPi * 820.0f * t) * Decay(t, 0.012f); });
    }

    Noise noise_;
    // Indexed by the drum names and by a drum note's number. Do not resize these samples after
    // construction, since playing voices hold pointers to them.
    std::array<std::vector<float>, 7> drums_;
};

// A small stereo reverb: parallel damped combs, then allpasses, each side tuned apart for width.
class Reverb {
public:
    Reverb() {
        const std::array<int, 4> combs{1116, 1188, 1277, 1356};
        const std::array<int, 2> allpasses{556, 441};
        for (int side = 0; side < 2; ++side) {
            // A line's size is its delay: 1116 samples is about 25 ms. The right side is 23
            // samples longer (1139), so the two sides do not repeat in step.
            for (int c : combs) comb_[side].push_back({std::vector<float>(static_cast<size_t>(c + 23 * side)), 0, 0.0f});
            for (int a : allpasses) all_[side].push_back({std::vector<float>(static_cast<size_t>(a + 23 * side)), 0, 0.0f});
        }
    }
    void Process(float in, float& left, float& right) {
        float out[2];
        for (int side = 0; side < 2; ++side) {
            float sum = 0.0f;
            for (auto& c : comb_[side]) {
                float& cell = c.line[static_cast<size_t>(c.at)];
                // The sample leaving the line is smoothed before it is fed back, so highs fade
                // sooner. The smoothing has a gain of at most 1, and the factor 0.82 below makes
                // every trip quieter, so the ringing dies out.
                c.store = cell * 0.75f + c.store * 0.25f;
                // Copied before the next line overwrites the cell, because `cell` is a reference
                // into the ring.
                const float y = cell;
                cell = in + c.store * 0.82f;
                c.at = (c.at + 1) % static_cast<int>(c.line.size());
                sum += y;
            }
            // The allpasses run one after the other on the combs' sum, to thicken the echoes. Here
            // too the old cell is read before it is replaced.
            for (auto& a : all_[side]) {
                float& cell = a.line[static_cast<size_t>(a.at)];
                const float y = cell - sum;
                cell = sum + cell * 0.5f;
                a.at = (a.at + 1) % static_cast<int>(a.line.size());
                sum = y;
            }
            out[side] = sum;
        }
        left = out[0], right = out[1];
    }

private:
    struct Line {
        std::vector<float> line;
        // The cell to read and then overwrite next, so each value comes back after exactly
        // line.size() samples.
        int at;
        // The combs' smoothing memory; the allpasses leave it unused.
        float store;
    };
    std::array<std::vector<Line>, 2> comb_, all_;
};

// One instrument's notes as they sound, block by block, with its ping-pong echo: each repeat swaps
// sides and loses its top.
class InstrumentStream {
public:
    InstrumentStream(const ScoreInstrument& inst, NoteVoices& voices, size_t echoFrames) : inst_(inst), echoFrames_(echoFrames) {
        order_.resize(inst.notes.size());
        for (size_t i = 0; i < order_.size(); ++i) order_[i] = i;
        // Playing order by start time. The stable sort keeps notes that start together in the
        // song's order.
        std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) { return inst.notes[a].start < inst.notes[b].start; });
        draws_.reserve(inst.notes.size());
        // Draws are taken in song order, not in sorted order, and for the whole instrument at
        // once, so block size and start times have no say in them.
        for (size_t i = 0; i < inst.notes.size(); ++i) draws_.push_back(voices.Draw(inst.synth));
        // A delay of zero frames turns the echo off, because Add takes the frame number modulo
        // echoFrames_.
        echoOn_ = inst.echo > 0.0f && echoFrames > 0;
        if (echoOn_) {
            dryRing_.assign(echoFrames, 0.0f);
            leftRing_.assign(echoFrames, 0.0f);
            rightRing_.assign(echoFrames, 0.0f);
            darken_.Set(3500.0f, kRateF);
        }
        // Panning lowers the far side and leaves the near one at full volume: a pan of 0.5 gives
        // left 0.5 and right 1.0 times the volume, and the centre gives full volume on both.
        gainL_ = inst.volume * std::min(1.0f, 1.0f - inst.pan);
        gainR_ = inst.volume * std::min(1.0f, 1.0f + inst.pan);
    }

    // Adds frames [from, from + count) of this instrument to the block's sums.
    void Add(const NoteVoices& voices, long from, long count, float* left, float* right, float* send) {
        dry_.assign(static_cast<size_t>(count), 0.0f);
        // Makes voices as their block comes up, so just the current notes hold synth state. The
        // spare frame allows for rounding of the start; a note taken early waits in active_ until
        // its first frame.
        while (next_ < order_.size() && inst_.notes[order_[next_]].start * kRateF < static_cast<double>(from + count) + 1.0) {
            const size_t index = order_[next_++];
            NoteVoice v = voices.Make(inst_.synth, inst_.notes[index], draws_[index]);
            if (!v.next || v.frames <= 0 || v.start < 0) continue;
            // Notes sum in the song's own order, whatever order they start in.
            auto at = std::find_if(active_.begin(), active_.end(), [&](const auto& a) { return a.first > index; });
            // Float sums depend on their order, so active_ is kept sorted by note index.
            active_.insert(at, {index, std::move(v)});
        }
        for (auto& [index, v] : active_) {
            // A note of 6000 frames starting at 5000 plays 3192 samples in the block from 4096,
            // then resumes at 8192 for its remaining 2808.
            for (long i = std::max(from, v.start + v.done); i < from + count && v.done < v.frames; ++i) {
                dry_[static_cast<size_t>(i - from)] += v.next(static_cast<float>(v.done) / kRateF) * v.velocity;
                ++v.done;
            }
        }
        std::erase_if(active_, [](const auto& a) { return a.second.done >= a.second.frames; });
        for (long k = 0; k < count; ++k) {
            const size_t i = static_cast<size_t>(from + k);
            const float dry = dry_[static_cast<size_t>(k)];
            float echoL = 0.0f, echoR = 0.0f;
            if (echoOn_) {
                // The slot still holds what was written echoFrames_ frames ago, so it must be read
                // before it is overwritten below.
                const size_t slot = i % echoFrames_;
                if (i >= echoFrames_) {
                    // The left echo takes the dry sound and the old right echo; the right takes
                    // the old left. With an echo of 0.4, a dry 1.0 returns as 0.4 left, 0.18
                    // right, then 0.081 left, before darkening.
                    echoL = darken_.Process(dryRing_[slot] * inst_.echo + rightRing_[slot] * 0.45f);
                    echoR = leftRing_[slot] * 0.45f;
                }
                dryRing_[slot] = dry;
                leftRing_[slot] = echoL;
                rightRing_[slot] = echoR;
            }
            // Panning applies to the dry sound alone. Echoes use the plain volume on their own
            // side, and the reverb send carries neither pan nor echo.
            left[k] += dry * gainL_ + echoL * inst_.volume;
            right[k] += dry * gainR_ + echoR * inst_.volume;
            send[k] += dry * inst_.volume * inst_.reverb;
        }
    }

private:
    // A reference, so the score must outlive the stream.
    const ScoreInstrument& inst_;
    size_t echoFrames_;
    std::vector<size_t> order_;
    std::vector<VoiceDraws> draws_;
    // Position in order_ of the next note to start. It never goes back, so blocks must be asked
    // for in rising order.
    size_t next_ = 0;
    std::vector<std::pair<size_t, NoteVoice>> active_;
    std::vector<float> dry_;
    bool echoOn_ = false;
    std::vector<float> dryRing_, leftRing_, rightRing_;
    Engine::Synth::OnePoleLowPass darken_;
    float gainL_ = 0.0f, gainR_ = 0.0f;
};

constexpr long kBlockFrames = 4096;

// The song's mix before its tail is folded over its start: frames [0, loop + tail), in order.
template <typename Sink>
void MixScore(const Score& score, long totalFrames, Sink&& sink) {
    // The fixed seed makes every render of the same score draw the same random numbers.
    NoteVoices voices(0x4d75u);
    // At 120 beats a minute this is 0.375 s, or 16537 frames.
    const float echoDelay = 60.0f / score.bpm * 0.75f;  // a dotted eighth
    const size_t echoFrames = static_cast<size_t>(echoDelay * kRateF);
    std::vector<InstrumentStream> instruments;
    instruments.reserve(score.instruments.size());
    for (const auto& [name, inst] : score.instruments) instruments.emplace_back(inst, voices, echoFrames);
    Reverb reverb;
    std::vector<float> left(kBlockFrames), right(kBlockFrames), send(kBlockFrames), frames(2 * kBlockFrames);
    for (long from = 0; from < totalFrames; from += kBlockFrames) {
        const long count = std::min(kBlockFrames, totalFrames - from);
        std::fill(left.begin(), left.end(), 0.0f);
        std::fill(right.begin(), right.end(), 0.0f);
        std::fill(send.begin(), send.end(), 0.0f);
        for (InstrumentStream& inst : instruments) inst.Add(voices, from, count, left.data(), right.data(), send.data());
        for (long k = 0; k < count; ++k) {
            float wl = 0.0f, wr = 0.0f;
            reverb.Process(send[static_cast<size_t>(k)] * 0.25f, wl, wr);
            frames[static_cast<size_t>(2 * k)] = left[static_cast<size_t>(k)] + wl;
            frames[static_cast<size_t>(2 * k + 1)] = right[static_cast<size_t>(k)] + wr;
        }
        // The buffer is reused for the next block, so the sink must copy what it wants to keep.
        sink(from, frames.data(), count);
    }
}

class MemorySpill final : public RenderSpill {
public:
    bool Write(const float* data, size_t count) override {
        data_.insert(data_.end(), data, data + count);
        return true;
    }
    bool Rewind() override {
        at_ = 0;
        return true;
    }
    bool Read(float* data, size_t count) override {
        // All or nothing: a read past the end copies nothing and leaves the position alone. Counts
        // are in floats, two to a frame.
        if (count > data_.size() - at_) return false;
        std::copy_n(data_.begin() + static_cast<long>(at_), count, data);
        at_ += count;
        return true;
    }

private:
    std::vector<float> data_;
    size_t at_ = 0;
};

}  // namespace

// Works in three stages: mix the song into `head` and the spill, read it back for the peak, then
// read it again to scale and emit it. A song of no length succeeds without calling `emit`.
bool RenderScoreBlocks(const Score& score, RenderSpill& spill, const std::function<bool(const float*, size_t)>& emit) {
    const long loopFrames = std::lround(score.length * kRateF);
    if (loopFrames <= 0) return true;
    const long totalFrames = loopFrames + static_cast<long>(kTail * kRateF);
    // The start of the song waits in memory for the ringing after its last bar to be laid over it;
    // the rest waits in the spill, since the level of the whole song is known only at its end.
    const long headFrames = std::min(loopFrames, static_cast<long>(kTail * kRateF));
    std::vector<float> head(static_cast<size_t>(2 * headFrames));
    bool ok = true;
    MixScore(score, totalFrames, [&](long from, const float* frames, long count) {
        for (long k = 0; k < count; ++k) {
            const long i = from + k;
            const float* f = frames + 2 * k;
            if (i < headFrames) {
                head[static_cast<size_t>(2 * i)] += f[0];
                head[static_cast<size_t>(2 * i + 1)] += f[1];
            } else if (i >= loopFrames) {
                // The remainder matters for songs shorter than the tail: a 1 s loop gets its 3 s
                // of ringing folded over itself three times.
                const long at = (i - loopFrames) % loopFrames;
                head[static_cast<size_t>(2 * at)] += f[0];
                head[static_cast<size_t>(2 * at + 1)] += f[1];
            }
        }
        // The part of this block between head and loop end. For a long song the head ends at frame
        // 132300, so the block from 131072 keeps 1228 frames and spills 2868.
        const long bodyFrom = std::max(from, headFrames), bodyTo = std::min(from + count, loopFrames);
        // After a failed write nothing more is spilled, but the mix still runs to its end before
        // false is returned.
        if (ok && bodyTo > bodyFrom) ok = spill.Write(frames + 2 * (bodyFrom - from), static_cast<size_t>(2 * (bodyTo - bodyFrom)));
    });
    if (!ok) return false;

    // Twice through the whole song with fresh filters: once for its peak, once to hand it on at 0.9 of full scale.
    std::vector<float> block(2 * kBlockFrames);
    auto pass = [&](auto&& use) {
        if (!spill.Rewind()) return false;
        // New filters for each pass make both passes produce the same samples, so the measured
        // peak is the peak that gets scaled. They remove any constant offset, which would use up
        // level.
        Biquad dcL(Biquad::Type::HighPass, 25.0f, 0.7f, kRateF), dcR(Biquad::Type::HighPass, 25.0f, 0.7f, kRateF);
        for (long from = 0; from < loopFrames; from += kBlockFrames) {
            const long count = std::min(kBlockFrames, loopFrames - from);
            // Splits the block as the mix did: 1228 frames from the head for the block at 131072,
            // the rest from the spill. The spill stores no positions, so reads must follow the
            // order of the writes.
            const long fromHead = std::clamp(headFrames - from, 0L, count);
            std::copy_n(head.begin() + 2 * from, 2 * fromHead, block.begin());
            if (count > fromHead && !spill.Read(block.data() + 2 * fromHead, static_cast<size_t>(2 * (count - fromHead)))) return false;
            for (long k = 0; k < count; ++k) {
                block[static_cast<size_t>(2 * k)] = dcL.Process(block[static_cast<size_t>(2 * k)]);
                block[static_cast<size_t>(2 * k + 1)] = dcR.Process(block[static_cast<size_t>(2 * k + 1)]);
            }
            if (!use(block.data(), static_cast<size_t>(count))) return false;
        }
        return true;
    };
    float peak = 0.0f;
    if (!pass([&](const float* f, size_t count) {
            for (size_t i = 0; i < 2 * count; ++i) peak = std::max(peak, std::fabs(f[i]));
            return true;
        }))
        return false;
    // A peak of 1.8 gives a gain of 0.5. A silent song keeps a gain of 1 instead of dividing by
    // nearly zero.
    const float k = peak < 1e-9f ? 1.0f : 0.9f / peak;
    return pass([&](float* f, size_t count) {
        for (size_t i = 0; i < 2 * count; ++i) f[i] *= k;
        return emit(f, count);
    });
}

// Collects the blocks into one array for the clip. A song of no length leaves the array empty, and
// a clip is still made from it.
std::shared_ptr<Engine::AudioClip> RenderScore(const Score& score) {
    MemorySpill spill;
    std::vector<float> out;
    RenderScoreBlocks(score, spill, [&](const float* frames, size_t count) {
        out.insert(out.end(), frames, frames + 2 * count);
        return true;
    });
    return Engine::Synth::MakeClip(score.title, std::move(out), kRate, 2);
}

}  // namespace Korvane
