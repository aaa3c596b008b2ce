// Procedural camera noise: a few octaves of Perlin noise per axis, scaled by two gains that game code
// turns up and down at run time.
#pragma once

#include <array>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace Engine {

struct NoiseOctave {
    float frequency = 1.0f;  // cycles per second at frequency gain 1
    float amplitude = 0.0f;  // metres for position axes, degrees for rotation axes
};

// The shape of the noise; the gains of the channel scale it.
struct NoiseProfile {
    std::array<std::vector<NoiseOctave>, 3> position;     // camera-local x, y, z
    std::array<std::vector<NoiseOctave>, 3> orientation;  // pitch, yaw, roll

    // A hand-held wobble, mostly in rotation.
    static NoiseProfile Handheld();
};

class NoiseChannel {
public:
    // Empty: no noise at any gain.
    NoiseProfile profile;
    float amplitudeGain = 1.0f;
    float frequencyGain = 1.0f;

    // Advances the noise clock by deltaTime × frequencyGain and returns the offsets: position in camera
    // space, orientation as a local rotation. Both are exactly zero at amplitude gain 0.
    void Advance(float deltaTime, Vector3& position, Quaternion& orientation);
    void Reset() { time_ = 0.0f; }

private:
    float time_ = 0.0f;
};

}  // namespace Engine
