// Mixes every playing AudioSource into interleaved stereo floats. The output backends pull from here;
// tests call Mix directly to hear exactly what a player would.
#pragma once

#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace Engine {

class AudioSource;

class AudioMixer {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr float kSpeedOfSound = 343.3f;

    static void Register(AudioSource* source);
    static void Unregister(AudioSource* source);
    static const std::vector<AudioSource*>& Sources();

    // Measures listener and source velocities for the doppler shift over a frame of `dt` seconds.
    static void UpdateMotion(float dt);
    // Adds `frames` stereo frames to `out` (2 × frames floats, overwritten) and advances playback.
    static void Mix(float* out, int frames);
    // What Mix does to playback over `frames` without making a sound: for a device that plays nothing,
    // so sounds still end when they would have been heard to end.
    static void Advance(int frames);
    // Convenience for tests: `seconds` of the mix, stereo interleaved.
    static std::vector<float> Render(float seconds);

    static void ResetForTests();
};

}  // namespace Engine
