#include "game/content/sound_content.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>

#include "engine/audio/synth.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace Korvane {
namespace {

using Engine::Synth::Biquad;
using Engine::Synth::Decay;
using Engine::Synth::kPi;
using Engine::Synth::kTwoPi;
using Engine::Synth::Noise;
using Engine::Synth::Oscillator;
using Engine::Synth::Wave;
using Samples = std::vector<float>;

constexpr int kRate = 44100;
constexpr float kRateF = static_cast<float>(kRate);

int Frames(float seconds) { return static_cast<int>(std::lround(seconds * kRateF)); }

// ---- Engines -------------------------------------------------------------------------------------

struct EngineVoice {
    float idleFiring;            // firing pulses per second at idle, Hz
    std::vector<float> pattern;  // relative strength of successive firings (uneven V8 firing gives the burble)
    float jitter;                // cycle-to-cycle combustion spread
    float pulseWidth;            // share of a firing period the pressure pulse lasts: narrow is buzzy
    float resonance1, resonance2, q1, q2;  // exhaust pipe resonances at idle, Hz
    float direct;                // unfiltered pulse mixed in: the raw thump
    float exhaustNoise, intakeNoise;
    float brightness;            // muffler low-pass at full throttle, Hz
    float crackle;               // chance per firing of a pop on the overrun
};

const EngineVoice& VoiceOf(EngineCharacter character) {
    static const std::array<EngineVoice, 3> voices{{
        // A small four: even firings, narrow pulses, a nasal mid resonance.
        {50.0f, {1.0f, 0.94f, 1.03f, 0.97f}, 0.06f, 0.22f, 620.0f, 1400.0f, 2.5f, 3.0f, 0.35f, 0.35f, 0.16f, 3600.0f, 0.0f},
        // A cross-plane V8: uneven pairs of firings, wide pulses, big low pipes.
        {55.0f, {1.0f, 0.62f, 1.18f, 0.78f, 0.95f, 0.7f, 1.22f, 0.84f}, 0.14f, 0.42f, 170.0f, 430.0f, 1.6f, 2.2f, 0.7f, 0.5f, 0.1f, 2200.0f, 0.04f},
        // A high-revving six: smooth, bright, a howling upper resonance.
        {85.0f, {1.0f, 0.98f, 1.01f, 0.99f, 1.0f, 0.97f}, 0.04f, 0.16f, 1250.0f, 2600.0f, 3.5f, 4.0f, 0.25f, 0.3f, 0.22f, 6000.0f, 0.02f},
    }};
    return voices[static_cast<size_t>(character)];
}

// Headless runs hear nothing: their sounds keep only their lengths, so they still end on time.
bool Heard() { return !Engine::Application::isHeadless(); }

std::shared_ptr<const Engine::AudioClip> Keep(const std::string& name, const Samples& samples) {
    if (Heard()) return Engine::Synth::MakeClip16(name, samples, kRate);
    auto clip = std::make_shared<Engine::AudioClip>();
    clip->name = name;
    clip->sampleRate = kRate;
    clip->silentSamples = samples.size();
    return clip;
}

// One layer. The high layers are the same engine made 4× faster, since the car plays them 4× slower:
// at the cross-over both layers then sound at the same firing frequency.
std::shared_ptr<const Engine::AudioClip> MakeEngineLayer(const EngineVoice& v, bool high, bool throttle, uint32_t seed,
                                                         const std::string& name) {
    const float k = high ? 4.0f : 1.0f;
    float f = v.idleFiring / 0.8f * k;
    // A whole, even number of firings fits the loop exactly, so the tone itself has no seam.
    const int firings = std::max(2, static_cast<int>(std::lround(f * 1.6f / 2.0f)) * 2);
    const int loopFrames = Frames(static_cast<float>(firings) / f);
    f = static_cast<float>(firings) * kRateF / static_cast<float>(loopFrames);
    const int warm = Frames(0.25f), fade = Frames(0.12f);
    const int total = warm + loopFrames + fade;

    Noise rng(seed);
    std::vector<float> strength(static_cast<size_t>(firings));
    std::vector<float> pops(static_cast<size_t>(firings));
    const float load = throttle ? 1.0f : 0.5f;
    for (int c = 0; c < firings; ++c) {
        const float pat = v.pattern[static_cast<size_t>(c) % v.pattern.size()];
        strength[static_cast<size_t>(c)] = pat * (1.0f + v.jitter * rng.White()) * load;
        pops[static_cast<size_t>(c)] = !throttle && rng.Uniform() < v.crackle ? 0.6f + 0.4f * rng.Uniform() : 0.0f;
    }
    const float strain = high ? 1.25f : 1.0f;
    Biquad pipe1(Biquad::Type::BandPass, v.resonance1 * k, v.q1, kRateF);
    Biquad pipe2(Biquad::Type::BandPass, v.resonance2 * k, v.q2, kRateF);
    Biquad intake(Biquad::Type::BandPass, 1800.0f * k, 0.9f, kRateF);
    const float cutoff = std::min(16000.0f, (throttle ? v.brightness : v.brightness * 0.45f) * k);
    Biquad muffler(Biquad::Type::LowPass, cutoff, 0.7f, kRateF);
    Biquad dc(Biquad::Type::HighPass, 22.0f * k, 0.7f, kRateF);

    Samples out(static_cast<size_t>(total));
    const int made = Heard() ? total : 0;
    for (int i = 0; i < made; ++i) {
        const double phase = static_cast<double>(i) * f / kRateF;
        const int c = static_cast<int>(std::floor(phase)) % firings;
        const float u = static_cast<float>(phase - std::floor(phase));
        const float s = strength[static_cast<size_t>(c)];
        const float pulse = u < v.pulseWidth ? std::sin(kPi * u / v.pulseWidth) : 0.0f;
        const float burst = rng.White() * Decay(u, v.pulseWidth * 1.5f) * v.exhaustNoise * strain;
        const float excite = s * (pulse + burst);
        float x = pipe1.Process(excite) * 1.4f + pipe2.Process(excite) * 0.8f + excite * v.direct;
        const float breath = (throttle ? 1.0f : 0.35f) * v.intakeNoise * strain * (0.55f + 0.45f * pulse);
        x += intake.Process(rng.Pink() * 4.0f) * breath;
        if (const float pop = pops[static_cast<size_t>(c)]; pop > 0.0f) x += pop * rng.White() * Decay(u, 0.05f) * 0.8f;
        out[static_cast<size_t>(i)] = dc.Process(muffler.Process(x));
    }
    out.erase(out.begin(), out.begin() + warm);
    Engine::Synth::CrossfadeLoop(out, fade);
    Engine::Synth::Normalize(out, throttle ? 0.95f : 0.6f);
    return Keep(name, out);
}

EngineClips MakeEngine(EngineCharacter character, const std::string& prefix) {
    const EngineVoice& v = VoiceOf(character);
    const uint32_t seed = 1000u + 17u * static_cast<uint32_t>(character);
    return {MakeEngineLayer(v, false, true, seed, prefix + " low accel"),
            MakeEngineLayer(v, false, false, seed + 1, prefix + " low decel"),
            MakeEngineLayer(v, true, true, seed + 2, prefix + " high accel"),
            MakeEngineLayer(v, true, false, seed + 3, prefix + " high decel")};
}

// ---- Effects -------------------------------------------------------------------------------------

Samples Render(float seconds, const std::function<float(float t)>& voice) {
    Samples out(static_cast<size_t>(Frames(seconds)));
    const size_t made = Heard() ? out.size() : 0;
    for (size_t i = 0; i < made; ++i) out[i] = voice(static_cast<float>(i) / kRateF);
    return out;
}

std::shared_ptr<const Engine::AudioClip> Finish(const std::string& name, Samples samples, float peak) {
    // A few milliseconds of fade at the end so a cut never clicks.
    const int tail = std::min<int>(Frames(0.004f), static_cast<int>(samples.size()));
    for (int i = 0; i < tail; ++i) samples[samples.size() - 1 - static_cast<size_t>(i)] *= static_cast<float>(i) / tail;
    Engine::Synth::Normalize(samples, peak);
    return Keep(name, samples);
}

float Sine(float hz, float t) { return std::sin(kTwoPi * hz * t); }

// The countdown's wooden tick.
Samples Tick() {
    Noise noise(7);
    Biquad body(Biquad::Type::BandPass, 2100.0f, 6.0f, kRateF);
    return Render(0.12f, [&](float t) {
        return 0.8f * Sine(1240.0f, t) * Decay(t, 0.018f) + body.Process(noise.White()) * 2.5f * Decay(t, 0.01f);
    });
}

// "GO": two bright tones a fifth apart, longer than a tick.
Samples GoBeep() {
    Oscillator a(Wave::Square), b(Wave::Square);
    Biquad soft(Biquad::Type::LowPass, 5000.0f, 0.7f, kRateF);
    return Render(0.6f, [&](float t) {
        const float env = std::min(1.0f, t / 0.005f) * (t < 0.35f ? 1.0f : Decay(t - 0.35f, 0.07f));
        return soft.Process(0.5f * a.Next(1568.0f, kRateF) + 0.35f * b.Next(2349.0f, kRateF)) * env;
    });
}

// A body thump with a crunch of panels; the large one adds bent metal and breaking glass.
Samples Crash(bool large) {
    Noise noise(large ? 31u : 29u);
    Biquad crunch(Biquad::Type::BandPass, large ? 900.0f : 1300.0f, 0.8f, kRateF);
    Biquad grit(Biquad::Type::HighPass, 3000.0f, 0.7f, kRateF);
    const std::array<float, 6> metal{311.0f, 487.0f, 733.0f, 1093.0f, 1571.0f, 2207.0f};
    std::array<float, 24> shardTime{}, shardFreq{};
    for (size_t i = 0; i < shardTime.size(); ++i) {
        shardTime[i] = 0.04f + 0.7f * noise.Uniform() * noise.Uniform();
        shardFreq[i] = 3200.0f + 5200.0f * noise.Uniform();
    }
    const float length = large ? 1.6f : 0.6f;
    return Render(length, [&](float t) {
        const float boom = Sine(40.0f + 90.0f * Decay(t, 0.05f), t) * Decay(t, large ? 0.22f : 0.12f);
        float x = boom * (large ? 1.0f : 0.8f) + crunch.Process(noise.White()) * 2.2f * Decay(t, large ? 0.25f : 0.09f);
        if (large) {
            for (size_t i = 0; i < metal.size(); ++i) x += 0.12f * Sine(metal[i], t) * Decay(t, 0.35f / (1.0f + 0.3f * i));
            for (size_t i = 0; i < shardTime.size(); ++i) {
                const float dt = t - shardTime[i];
                if (dt > 0.0f && dt < 0.15f) x += 0.08f * Sine(shardFreq[i], dt) * Decay(dt, 0.03f);
            }
            x += grit.Process(noise.White()) * 0.25f * Decay(t, 0.4f);
        }
        return x;
    });
}

// The gearbox: a dull knock and the click of the lever, then a softer second click as it seats.
Samples GearChange() {
    Noise noise(11);
    Biquad click(Biquad::Type::BandPass, 2800.0f, 2.0f, kRateF);
    return Render(0.22f, [&](float t) {
        const float second = t - 0.06f;
        float x = Sine(110.0f, t) * Decay(t, 0.03f) * 0.9f;
        x += click.Process(noise.White()) * (2.5f * Decay(t, 0.006f) + (second > 0 ? 1.2f * Decay(second, 0.005f) : 0.0f));
        return x;
    });
}

// A short rising fanfare: four bright notes and a held chord with a shimmer.
Samples Unlock() {
    const std::array<float, 4> notes{72.0f, 76.0f, 79.0f, 84.0f};
    std::array<Oscillator, 4> saws{Oscillator(Wave::Saw), Oscillator(Wave::Saw), Oscillator(Wave::Saw), Oscillator(Wave::Saw)};
    Biquad tone(Biquad::Type::LowPass, 4200.0f, 0.8f, kRateF);
    constexpr float step = 0.085f;
    return Render(1.1f, [&](float t) {
        float x = 0.0f;
        for (size_t i = 0; i < notes.size(); ++i) {
            const float start = step * static_cast<float>(i);
            const float dt = t - start;
            if (dt < 0) continue;
            const bool last = i + 1 == notes.size();
            const float env = std::min(1.0f, dt / 0.004f) * (last ? Decay(dt, 0.35f) : Decay(dt, 0.09f));
            x += saws[i].Next(Engine::Synth::NoteFrequency(notes[i]), kRateF) * env * 0.3f;
            if (last) x += Sine(Engine::Synth::NoteFrequency(notes[i] + 12.0f), dt) * 0.15f * Decay(dt, 0.5f) * (0.7f + 0.3f * Sine(7.0f, dt));
        }
        return tone.Process(x);
    });
}

Samples MouseClick() {
    Noise noise(3);
    Biquad hp(Biquad::Type::HighPass, 1800.0f, 0.7f, kRateF);
    return Render(0.05f, [&](float t) { return hp.Process(noise.White()) * Decay(t, 0.002f) + 0.5f * Sine(3100.0f, t) * Decay(t, 0.008f); });
}

// The time-attack warning: a firm electronic beep, lower than "GO".
Samples WarningBeep() {
    Oscillator square(Wave::Square);
    Biquad soft(Biquad::Type::LowPass, 3500.0f, 0.7f, kRateF);
    return Render(0.22f, [&](float t) {
        const float env = std::min(1.0f, t / 0.004f) * (t < 0.15f ? 1.0f : Decay(t - 0.15f, 0.02f));
        return soft.Process(square.Next(988.0f, kRateF)) * env;
    });
}

// Two high bell-like tones: the chime of coins paid into the garage.
Samples Coins() {
    return Render(0.7f, [&](float t) {
        float x = 0.0f;
        for (float start : {0.0f, 0.08f}) {
            const float dt = t - start;
            if (dt < 0) continue;
            const float f = start == 0.0f ? 1975.5f : 2637.0f;
            x += (Sine(f, dt) + 0.4f * Sine(f * 2.76f, dt) * Decay(dt, 0.05f)) * Decay(dt, 0.18f) * std::min(1.0f, dt / 0.002f);
        }
        return x;
    });
}

// The special paint's own flourish: a sparkling run over a warm pad chord.
Samples SpecialPaint() {
    const std::array<float, 8> run{76.0f, 79.0f, 83.0f, 86.0f, 88.0f, 91.0f, 95.0f, 98.0f};
    std::array<Oscillator, 3> pad{Oscillator(Wave::Saw), Oscillator(Wave::Saw, 0.3f), Oscillator(Wave::Saw, 0.6f)};
    Biquad padTone(Biquad::Type::LowPass, 1800.0f, 0.7f, kRateF);
    return Render(2.4f, [&](float t) {
        const float swell = std::min(1.0f, t / 0.4f) * (t > 1.8f ? Decay(t - 1.8f, 0.15f) : 1.0f);
        float x = padTone.Process(pad[0].Next(261.6f, kRateF) + pad[1].Next(329.6f * 1.003f, kRateF) +
                                  pad[2].Next(392.0f * 0.997f, kRateF)) * 0.18f * swell;
        for (size_t i = 0; i < run.size(); ++i) {
            const float dt = t - 0.09f * static_cast<float>(i);
            if (dt > 0) x += 0.22f * Sine(Engine::Synth::NoteFrequency(run[i]), dt) * Decay(dt, 0.3f);
        }
        return x;
    });
}

// Tyre squeal: narrow resonances excited by noise, their pitch wandering as the rubber slips.
Samples Squeal() {
    Noise noise(23);
    Biquad band1, band2;
    Engine::Synth::OnePoleLowPass wander;
    wander.Set(3.0f, kRateF);
    const int fade = Frames(0.2f);
    Samples out(static_cast<size_t>(Frames(2.0f) + fade));
    const size_t made = Heard() ? out.size() : 0;
    for (size_t i = 0; i < made; ++i) {
        const float w = wander.Process(noise.White() * 40.0f);
        if (i % 64 == 0) {
            band1.Set(Biquad::Type::BandPass, 980.0f + 60.0f * w, 25.0f, kRateF);
            band2.Set(Biquad::Type::BandPass, 1960.0f + 120.0f * w, 18.0f, kRateF);
        }
        const float n = noise.White();
        out[i] = band1.Process(n) + 0.5f * band2.Process(n);
    }
    Engine::Synth::CrossfadeLoop(out, fade);
    Engine::Synth::Normalize(out, 0.3f);
    return out;
}

std::shared_ptr<const Engine::AudioClip> Named(const std::string& name, Samples samples, float peak) {
    return Finish(name, std::move(samples), peak);
}

}  // namespace

EngineCharacter ParseEngineCharacter(const std::string& name) {
    if (name == "FourCylinder" || name.empty()) return EngineCharacter::FourCylinder;
    if (name == "V8") return EngineCharacter::V8;
    if (name == "HighRevving") return EngineCharacter::HighRevving;
    Engine::Log::Error("cars.json: \"engineSound\" \"" + name + "\" is unknown (FourCylinder, V8 or HighRevving)");
    return EngineCharacter::FourCylinder;
}

const EngineClips& EngineSoundClips(EngineCharacter character) {
    // Kept apart per hearing: tests act as a window and as a headless run in one process.
    static std::map<std::pair<EngineCharacter, bool>, EngineClips> made;
    static std::mutex guard;
    std::lock_guard lock(guard);
    const std::pair key{character, Heard()};
    auto it = made.find(key);
    if (it == made.end()) {
        static const std::array<const char*, 3> names{"FourCylinder", "V8", "HighRevving"};
        it = made.emplace(key, MakeEngine(character, names[static_cast<size_t>(character)])).first;
    }
    return it->second;
}

// Made once per hearing: tests act as a window and as a headless run in one process.
const std::vector<std::shared_ptr<const Engine::AudioClip>>& EffectClips() {
    static std::array<std::vector<std::shared_ptr<const Engine::AudioClip>>, 2> made;
    static std::mutex guard;
    std::lock_guard lock(guard);
    auto& clips = made[Heard() ? 1 : 0];
    // Peaks sit below the engine's so effects punch without burying it.
    if (clips.empty())
        clips = {
            Named("Tick", Tick(), 0.35f),
            Named("Go beep", GoBeep(), 0.35f),
            Named("Small crash sound", Crash(false), 0.55f),
            Named("large crash sound", Crash(true), 0.7f),
            Named("Gear Changing", GearChange(), 0.35f),
            Named("Unlock", Unlock(), 0.5f),
            Named("Mouse Click", MouseClick(), 0.3f),
            Named("beep_tick", WarningBeep(), 0.4f),
            Named("DAX KORBEL", SpecialPaint(), 0.5f),
            Named("Coins", Coins(), 0.4f),
        };
    return clips;
}

std::shared_ptr<const Engine::AudioClip> SkidClip() {
    static std::array<std::shared_ptr<const Engine::AudioClip>, 2> made;
    static std::mutex guard;
    std::lock_guard lock(guard);
    auto& clip = made[Heard() ? 1 : 0];
    if (!clip) clip = Keep("Skid", Squeal());
    return clip;
}

}  // namespace Korvane
