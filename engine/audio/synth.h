// Building blocks for making sounds in code: oscillators, noise, filters and envelopes, plus the
// helpers that turn a buffer of samples into a clip that loops without a click.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace Engine::Synth {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;

enum class Wave { Sine, Triangle, Saw, Square };

// A band-limited oscillator (polyBLEP edges), so bright waves do not alias at high notes.
class Oscillator {
public:
    // The triangle's integrator starts on the wave, so the first cycle is not offset.
    explicit Oscillator(Wave wave = Wave::Sine, float phase = 0.0f)
        : wave_(wave), phase_(phase), triangle_(phase < 0.5f ? -1.0f + 4.0f * phase : 3.0f - 4.0f * phase) {}
    float Next(float frequency, float sampleRate);
    float phase() const { return phase_; }

private:
    Wave wave_;
    float phase_;  // in cycles, [0, 1)
    float triangle_ = 0.0f;
};

// Deterministic noise: the same seed gives the same sound on every machine.
class Noise {
public:
    explicit Noise(uint32_t seed = 1) : state_(seed ? seed : 1) {}
    float White();  // [-1, 1]
    float Pink();   // -3 dB per octave
    float Brown();  // -6 dB per octave
    // A uniform value in [0, 1).
    float Uniform();

private:
    uint32_t state_;
    float b0_ = 0, b1_ = 0, b2_ = 0, b3_ = 0, b4_ = 0, b5_ = 0, b6_ = 0;
    float brown_ = 0;
};

// Second-order filter after the usual cookbook formulas.
class Biquad {
public:
    enum class Type { LowPass, HighPass, BandPass, Peak };
    Biquad() = default;
    Biquad(Type type, float frequency, float q, float sampleRate, float gainDb = 0.0f) {
        Set(type, frequency, q, sampleRate, gainDb);
    }
    void Set(Type type, float frequency, float q, float sampleRate, float gainDb = 0.0f);
    float Process(float x);

private:
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

class OnePoleLowPass {
public:
    void Set(float frequency, float sampleRate);
    float Process(float x) { return y_ += a_ * (x - y_); }

private:
    float a_ = 1.0f;
    float y_ = 0.0f;
};

// Attack, decay, sustain, release in seconds; linear attack, exponential-looking decay and release.
class Envelope {
public:
    Envelope(float attack, float decay, float sustain, float release)
        : attack_(attack), decay_(decay), sustain_(sustain), release_(release) {}
    // Level at `t` seconds after the note began, for a note held `held` seconds.
    float At(float t, float held) const;
    float Length(float held) const { return held + release_; }

private:
    float LevelHeld(float t) const;
    float attack_, decay_, sustain_, release_;
};

// exp(-t / tau), the shape of most struck and plucked sounds.
float Decay(float t, float tau);

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float NoteFrequency(float midiNote);

// Makes `samples` loop: the last `fadeFrames` frames are blended into the start and cut off.
void CrossfadeLoop(std::vector<float>& samples, int fadeFrames);
// Scales so the loudest sample is `peak`; silence stays silence.
void Normalize(std::vector<float>& samples, float peak);

std::shared_ptr<AudioClip> MakeClip(std::string name, std::vector<float> samples, int sampleRate = 44100,
                                    int channels = 1);
// A sample in [-1, 1] as a 16-bit one; beyond is clamped.
inline int16_t ToPcm16(float x) { return static_cast<int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f)); }
// The same held as 16-bit samples, at half the memory: what a device plays anyway. Clamped to [-1, 1].
std::shared_ptr<AudioClip> MakeClip16(std::string name, const std::vector<float>& samples, int sampleRate = 44100, int channels = 1);

}  // namespace Engine::Synth
