// What a virtual camera hands to the brain each frame: a pose, the corrections on top of it, and a lens.
#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace Engine {

struct LensSettings {
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    static LensSettings Lerp(const LensSettings& a, const LensSettings& b, float t);
};

struct CameraState {
    // Where the camera's own logic (follow, look-at) puts it.
    Vector3 rawPosition{};
    Quaternion rawOrientation{};
    // Shake on top of the raw pose (noise, impulses); never fed back into following.
    Vector3 positionCorrection{};
    Quaternion orientationCorrection{};
    LensSettings lens{};

    Vector3 FinalPosition() const { return rawPosition + positionCorrection; }
    Quaternion FinalOrientation() const { return rawOrientation * orientationCorrection; }

    // Blends the final poses; the result carries no separate correction.
    static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

}  // namespace Engine
