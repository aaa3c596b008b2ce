/*
 * Makes sounds in code: oscillators, noises, filters and envelopes work a sample at a time, and
 * whole-buffer steps finish the result and wrap it in an AudioClip. Oscillators, noises and
 * filters carry state between samples, so each must be run in order; envelopes depend on time
 * alone.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>

namespace Engine::Synth {
namespace {

// Softens the step of a saw or square where the phase wraps, over one sample either side.
float PolyBlep(float t, float dt) {
    // At t = 0 this gives -1, which lifts a saw from -1 to 0, the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

}  // namespace

// dt is the part of a cycle one sample covers, about 0.01 for 440 Hz at 44100. With at most 0.5,
// one subtraction is enough to wrap the phase.
float Oscillator::Next(float frequency, float sampleRate) {
    const float dt = std::clamp(frequency / sampleRate, 0.0f, 0.5f);
    float out = 0.0f;
    switch (wave_) {
        case Wave::Sine:
            out = std::sin(kTwoPi * phase_);
            break;
        case Wave::Saw:
            out = 2.0f * phase_ - 1.0f - PolyBlep(phase_, dt);
            break;
        case Wave::Square:
        case Wave::Triangle: {
            float sq = phase_ < 0.5f ? 1.0f : -1.0f;
            sq += PolyBlep(phase_, dt);
            sq -= PolyBlep(std::fmod(phase_ + 0.5f, 1.0f), dt);
            if (wave_ == Wave::Square) {
                out = sq;
            } else {
                // A leaky integral of the square is a triangle without its aliasing corners.
                triangle_ = dt * 4.0f * sq + (1.0f - dt) * triangle_;
                // Steps of 4 * dt over the 0.5 / dt samples of a half cycle climb by 2, from -1 to
                // 1, at any pitch; the leak trims that slightly.
                out = triangle_;
            }
            break;
        }
    }
    phase_ += dt;
    if (phase_ >= 1.0f) phase_ -= 1.0f;
    return out;
}

float Noise::Uniform() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / 16777216.0f;
}

float Noise::White() { return Uniform() * 2.0f - 1.0f; }

// Sums leaky averages of one white sample with short to long memories, which tilts the spectrum
// down towards the highs. b6_ is set after the sum, so it adds the previous sample's share.
float Noise::Pink() {
    const float w = White();
    b0_ = 0.99886f * b0_ + w * 0.0555179f;
    b1_ = 0.99332f * b1_ + w * 0.0750759f;
    b2_ = 0.96900f * b2_ + w * 0.1538520f;
    b3_ = 0.86650f * b3_ + w * 0.3104856f;
    b4_ = 0.55000f * b4_ + w * 0.5329522f;
    b5_ = -0.7616f * b5_ - w * 0.0168980f;
    const float out = b0_ + b1_ + b2_ + b3_ + b4_ + b5_ + b6_ + w * 0.5362f;
    b6_ = w * 0.115926f;
    return out * 0.11f;
}

// A random walk whose leak draws it back to zero; the clamp bounds the output to about ±3.49.
float Noise::Brown() {
    brown_ = std::clamp(brown_ + White() * 0.02f, -1.0f, 1.0f) * 0.998f;
    return brown_ * 3.5f;
}

// Changes only the coefficients, not the sample history, so a filter can be retuned while it runs.
// Dividing by a0 here spares Process the division.
void Biquad::Set(Type type, float frequency, float q, float sampleRate, float gainDb) {
    const float f = std::clamp(frequency, 10.0f, sampleRate * 0.45f);
    const float w = kTwoPi * f / sampleRate;
    const float cw = std::cos(w), sw = std::sin(w);
    const float alpha = sw / (2.0f * std::max(0.05f, q));
    float b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    switch (type) {
        case Type::LowPass:
            b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
            a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
            break;
        case Type::HighPass:
            b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
            a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
            break;
        case Type::BandPass:
            b0 = alpha, b1 = 0, b2 = -alpha;
            a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
            break;
        case Type::Peak: {
            // The gain at the centre is A squared, hence 40 and not 20: 12 dB gives A = 2.0 and a
            // gain of 4.0.
            const float A = std::pow(10.0f, gainDb / 40.0f);
            b0 = 1 + alpha * A, b1 = -2 * cw, b2 = 1 - alpha * A;
            a0 = 1 + alpha / A, a1 = -2 * cw, a2 = 1 - alpha / A;
            break;
        }
    }
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = a1 / a0, a2_ = a2 / a0;
}

float Biquad::Process(float x) {
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return y;
}

void OnePoleLowPass::Set(float frequency, float sampleRate) {
    a_ = 1.0f - std::exp(-kTwoPi * std::max(1.0f, frequency) / sampleRate);
}

// The decay's time constant is a third of decay_, so 95% of the fall to the sustain level is done
// when decay_ has passed.
float Envelope::LevelHeld(float t) const {
    if (t < attack_) return attack_ > 0 ? t / attack_ : 1.0f;
    const float d = t - attack_;
    return sustain_ + (1.0f - sustain_) * Decay(d, std::max(1e-4f, decay_ / 3.0f));
}

// The release falls from the level reached at `held`: a note let go halfway through its attack
// starts falling from 0.5, without a jump.
float Envelope::At(float t, float held) const {
    if (t < 0) return 0.0f;
    if (t < held) return LevelHeld(t);
    const float r = t - held;
    if (r >= release_) return 0.0f;
    // Reaches zero at the end of the release instead of trailing on for ever.
    const float fall = Decay(r, std::max(1e-4f, release_ / 4.0f)) * (1.0f - r / release_);
    return LevelHeld(held) * fall;
}

float Decay(float t, float tau) { return t < 0 ? 0.0f : std::exp(-t / std::max(1e-6f, tau)); }

float NoteFrequency(float midiNote) { return 440.0f * std::pow(2.0f, (midiNote - 69.0f) / 12.0f); }

// Blends the tail over the head and cuts it off. With 1000 samples and a fade of 100, sample 0
// becomes the old sample 900, which follows 899, now the last. The limit of n / 2 keeps head and
// tail from overlapping.
void CrossfadeLoop(std::vector<float>& samples, int fadeFrames) {
    const int n = static_cast<int>(samples.size());
    fadeFrames = std::clamp(fadeFrames, 0, n / 2);
    if (fadeFrames == 0) return;
    const int keep = n - fadeFrames;
    for (int i = 0; i < fadeFrames; ++i) {
        // Equal power: uncorrelated noise keeps its loudness through the seam.
        const float k = static_cast<float>(i) / fadeFrames;
        const float in = std::sin(0.5f * kPi * k), out = std::cos(0.5f * kPi * k);
        samples[static_cast<size_t>(i)] = samples[static_cast<size_t>(i)] * in + samples[static_cast<size_t>(keep + i)] * out;
    }
    samples.resize(static_cast<size_t>(keep));
}

void Normalize(std::vector<float>& samples, float peak) {
    float max = 0.0f;
    for (float s : samples) max = std::max(max, std::fabs(s));
    if (max < 1e-9f) return;
    const float k = peak / max;
    for (float& s : samples) s *= k;
}

std::shared_ptr<AudioClip> MakeClip(std::string name, std::vector<float> samples, int sampleRate, int channels) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    clip->channels = channels;
    clip->samples = std::move(samples);
    return clip;
}

// Leaves the clip's float samples empty, since AudioClip::Sample reads the 16-bit ones only then.
std::shared_ptr<AudioClip> MakeClip16(std::string name, const std::vector<float>& samples, int sampleRate, int channels) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    clip->channels = channels;
    clip->samples16.resize(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) clip->samples16[i] = ToPcm16(samples[i]);
    return clip;
}

}  // namespace Engine::Synth
