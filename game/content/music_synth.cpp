#include "game/content/music_synth.h"

#include <algorithm>
#include <array>
#include <cmath>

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

float Cents(float c) { return std::pow(2.0f, c / 1200.0f); }

// Adds one note to `buf` (mono) at its start time. Each voice is a small synth of its own.
class NoteVoices {
public:
    explicit NoteVoices(uint32_t seed) : noise_(seed) { BuildDrums(); }

    void Render(const std::string& synth, const ScoreNote& n, std::vector<float>& buf) {
        const float f = Engine::Synth::NoteFrequency(n.midi);
        const float held = static_cast<float>(n.length);
        const long start = static_cast<long>(std::lround(n.start * kRateF));
        auto emit = [&](float seconds, auto&& voice) {
            const long frames = static_cast<long>(seconds * kRateF);
            for (long i = 0; i < frames; ++i) {
                const long at = start + i;
                if (at < 0 || at >= static_cast<long>(buf.size())) break;
                buf[static_cast<size_t>(at)] += voice(static_cast<float>(i) / kRateF) * n.velocity;
            }
        };
        if (synth == "drums") {
            const auto& hit = drums_[static_cast<size_t>(std::clamp(static_cast<int>(n.midi), 0, static_cast<int>(drums_.size()) - 1))];
            for (size_t i = 0; i < hit.size() && start + static_cast<long>(i) < static_cast<long>(buf.size()); ++i)
                buf[static_cast<size_t>(start) + i] += hit[i] * n.velocity;
            return;
        }
        if (synth == "pad") {
            Engine::Synth::Envelope env(0.6f, 1.2f, 0.8f, 1.6f);
            std::array<Oscillator, 3> saws{Oscillator(Wave::Saw, noise_.Uniform()), Oscillator(Wave::Saw, noise_.Uniform()),
                                           Oscillator(Wave::Saw, noise_.Uniform())};
            Biquad lp;
            int counter = 0;
            const float lfoPhase = noise_.Uniform() * kTwoPi;
            emit(env.Length(held), [&](float t) {
                if (counter++ % 64 == 0) lp.Set(Biquad::Type::LowPass, 900.0f + 500.0f * std::sin(lfoPhase + kTwoPi * 0.12f * t), 0.8f, kRateF);
                const float x = saws[0].Next(f * Cents(-8), kRateF) + saws[1].Next(f, kRateF) + saws[2].Next(f * Cents(8), kRateF);
                return lp.Process(x) * 0.22f * env.At(t, held);
            });
        } else if (synth == "epiano") {
            // Two-operator FM: a bright strike that mellows, with a short metallic tine on top.
            const float release = 0.25f;
            emit(held + release, [&](float t) {
                const float amp = Decay(t, 1.4f) * (t < held ? 1.0f : Decay(t - held, release / 4.0f)) * std::min(1.0f, t / 0.002f);
                const float index = (1.2f * Decay(t, 0.35f) + 0.25f) * (0.6f + 0.5f * n.velocity);
                const float body = std::sin(kTwoPi * f * t + index * std::sin(kTwoPi * f * t));
                const float tine = std::sin(kTwoPi * f * 7.0f * t) * Decay(t, 0.025f) * 0.25f;
                return (body + tine) * amp * 0.35f;
            });
        } else if (synth == "bell") {
            emit(held + 1.5f, [&](float t) {
                const float trem = 0.85f + 0.15f * std::sin(kTwoPi * 5.0f * t);
                const float x = std::sin(kTwoPi * f * t) * Decay(t, 1.3f) + 0.3f * std::sin(kTwoPi * f * 4.0f * t) * Decay(t, 0.3f) +
                                0.1f * std::sin(kTwoPi * f * 10.0f * t) * Decay(t, 0.06f);
                return x * trem * std::min(1.0f, t / 0.003f) * 0.35f * (t < held ? 1.0f : Decay(t - held, 0.4f));
            });
        } else if (synth == "softbass") {
            Engine::Synth::Envelope env(0.008f, 0.4f, 0.75f, 0.09f);
            emit(env.Length(held), [&](float t) {
                const float x = std::sin(kTwoPi * f * t) + 0.3f * std::sin(kTwoPi * 2.0f * f * t) + 0.1f * std::sin(kTwoPi * 3.0f * f * t);
                return std::tanh(1.3f * x) * 0.45f * env.At(t, held);
            });
        } else if (synth == "bass") {
            Engine::Synth::Envelope env(0.003f, 0.2f, 0.85f, 0.06f);
            Oscillator saw(Wave::Saw), square(Wave::Square);
            Biquad lp;
            int counter = 0;
            emit(env.Length(held), [&](float t) {
                if (counter++ % 32 == 0) lp.Set(Biquad::Type::LowPass, 260.0f + 2200.0f * Decay(t, 0.09f), 1.4f, kRateF);
                const float x = lp.Process(0.7f * saw.Next(f, kRateF) + 0.4f * square.Next(f * 0.5f, kRateF));
                return std::tanh(1.8f * x) * 0.4f * env.At(t, held);
            });
        } else if (synth == "pluck") {
            Oscillator saw(Wave::Saw), square(Wave::Square, 0.25f);
            Biquad lp;
            int counter = 0;
            emit(held + 0.06f, [&](float t) {
                if (counter++ % 32 == 0) lp.Set(Biquad::Type::LowPass, 700.0f + 4200.0f * Decay(t, 0.07f), 2.0f, kRateF);
                const float amp = Decay(t, 0.22f) * (t < held ? 1.0f : Decay(t - held, 0.015f)) * std::min(1.0f, t / 0.002f);
                return lp.Process(0.6f * saw.Next(f, kRateF) + 0.4f * square.Next(f * 1.002f, kRateF)) * amp * 0.35f;
            });
        } else if (synth == "lead") {
            Engine::Synth::Envelope env(0.012f, 0.3f, 0.75f, 0.18f);
            Oscillator a(Wave::Saw), b(Wave::Saw, 0.5f), sub(Wave::Square);
            Biquad lp(Biquad::Type::LowPass, 3200.0f, 1.0f, kRateF);
            emit(env.Length(held), [&](float t) {
                const float vib = 1.0f + (t > 0.22f ? 0.012f * std::sin(kTwoPi * 5.5f * t) * std::min(1.0f, (t - 0.22f) * 4.0f) : 0.0f);
                const float x = a.Next(f * vib * Cents(-7), kRateF) + b.Next(f * vib * Cents(7), kRateF) + 0.3f * sub.Next(f * vib * 0.5f, kRateF);
                return lp.Process(x) * 0.22f * env.At(t, held);
            });
        }
    }

private:
    void BuildDrums() {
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
    std::array<std::vector<float>, 7> drums_;
};

// A small stereo reverb: parallel damped combs, then allpasses, each side tuned apart for width.
class Reverb {
public:
    Reverb() {
        const std::array<int, 4> combs{1116, 1188, 1277, 1356};
        const std::array<int, 2> allpasses{556, 441};
        for (int side = 0; side < 2; ++side) {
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
                c.store = cell * 0.75f + c.store * 0.25f;
                const float y = cell;
                cell = in + c.store * 0.82f;
                c.at = (c.at + 1) % static_cast<int>(c.line.size());
                sum += y;
            }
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
        int at;
        float store;
    };
    std::array<std::vector<Line>, 2> comb_, all_;
};

}  // namespace

std::shared_ptr<Engine::AudioClip> RenderScore(const Score& score) {
    const size_t loopFrames = static_cast<size_t>(std::lround(score.length * kRateF));
    const size_t frames = loopFrames + static_cast<size_t>(kTail * kRateF);
    std::vector<float> left(frames), right(frames), reverbSend(frames);
    NoteVoices voices(0x4d75u);
    const float echoDelay = 60.0f / score.bpm * 0.75f;  // a dotted eighth
    const size_t echoFrames = static_cast<size_t>(echoDelay * kRateF);

    for (const auto& [name, inst] : score.instruments) {
        std::vector<float> dry(frames);
        for (const ScoreNote& n : inst.notes) voices.Render(inst.synth, n, dry);
        const float gainL = inst.volume * std::min(1.0f, 1.0f - inst.pan);
        const float gainR = inst.volume * std::min(1.0f, 1.0f + inst.pan);
        // Ping-pong echo: each repeat swaps sides and loses its top.
        std::vector<float> echoL(frames), echoR(frames);
        if (inst.echo > 0.0f && echoFrames > 0) {
            Engine::Synth::OnePoleLowPass darken;
            darken.Set(3500.0f, kRateF);
            for (size_t i = echoFrames; i < frames; ++i) {
                echoL[i] = darken.Process(dry[i - echoFrames] * inst.echo + echoR[i - echoFrames] * 0.45f);
                echoR[i] = echoL[i - echoFrames] * 0.45f;
            }
        }
        for (size_t i = 0; i < frames; ++i) {
            left[i] += dry[i] * gainL + echoL[i] * inst.volume;
            right[i] += dry[i] * gainR + echoR[i] * inst.volume;
            reverbSend[i] += dry[i] * inst.volume * inst.reverb;
        }
    }
    Reverb reverb;
    for (size_t i = 0; i < frames; ++i) {
        float wl = 0.0f, wr = 0.0f;
        reverb.Process(reverbSend[i] * 0.25f, wl, wr);
        left[i] += wl;
        right[i] += wr;
    }
    std::vector<float> out(loopFrames * 2);
    for (size_t i = 0; i < loopFrames; ++i) {
        out[2 * i] = left[i];
        out[2 * i + 1] = right[i];
    }
    // What still rings after the last bar sounds over the first bars of the next time round.
    for (size_t i = loopFrames; i < frames; ++i) {
        const size_t at = (i - loopFrames) % std::max<size_t>(1, loopFrames);
        out[2 * at] += left[i];
        out[2 * at + 1] += right[i];
    }
    Biquad dcL(Biquad::Type::HighPass, 25.0f, 0.7f, kRateF), dcR(Biquad::Type::HighPass, 25.0f, 0.7f, kRateF);
    for (size_t i = 0; i < loopFrames; ++i) {
        out[2 * i] = dcL.Process(out[2 * i]);
        out[2 * i + 1] = dcR.Process(out[2 * i + 1]);
    }
    Engine::Synth::Normalize(out, 0.9f);
    return Engine::Synth::MakeClip(score.title, std::move(out), kRate, 2);
}

}  // namespace Korvane
