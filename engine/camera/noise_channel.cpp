/*
 * Sums octaves of Perlin noise per axis into a position offset and a rotation, read along a clock
 * that each call moves forward.
 */
#include "engine/camera/noise_channel.h"

#include "engine/math/noise.h"

namespace Engine {
namespace {

// Each axis and octave reads its own row of the noise plane; off-lattice rows so no row is flat.
float Sample(const std::vector<NoiseOctave>& octaves, int axis, float time) {
    float sum = 0.0f;
    for (size_t k = 0; k < octaves.size(); ++k) {
        // Axis 4, octave 1 reads row 3.37 + 70.84 + 5.13 = 79.34.
        float row = 3.37f + static_cast<float>(axis) * 17.71f + static_cast<float>(k) * 5.13f;
        // Recentres noise from 0..1 to -1..1, so the camera sways round its pose instead of
        // drifting to one side.
        sum += octaves[k].amplitude * (PerlinNoise(octaves[k].frequency * time, row) * 2.0f - 1.0f);
    }
    return sum;
}

}  // namespace

NoiseProfile NoiseProfile::Handheld() {
    NoiseProfile p;
    p.position[0] = {{0.9f, 0.05f}};
    p.position[1] = {{1.1f, 0.05f}};
    p.orientation[0] = {{0.4f, 0.8f}, {1.7f, 0.3f}};
    p.orientation[1] = {{0.35f, 0.8f}, {1.5f, 0.3f}};
    p.orientation[2] = {{0.5f, 0.3f}};
    return p;
}

void NoiseChannel::Advance(float deltaTime, Vector3& position, Quaternion& orientation) {
    // The gain scales the clock's step, not the total time, so changing it alters the speed
    // without a jump.
    time_ += deltaTime * frequencyGain;
    Vector3 p, r;
    for (int axis = 0; axis < 3; ++axis) {
        p[axis] = Sample(profile.position[axis], axis, time_) * amplitudeGain;
        // Rotation takes axes 3 to 5, so it does not move in lockstep with position.
        r[axis] = Sample(profile.orientation[axis], axis + 3, time_) * amplitudeGain;
    }
    position = p;
    orientation = Quaternion::Euler(r);
}

}  // namespace Engine
