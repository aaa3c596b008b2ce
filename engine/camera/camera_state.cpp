/*
 * Blends two lenses or two camera states by a weight, with positions and lens values mixed
 * linearly and rotations spherically.
 */
#include "engine/camera/camera_state.h"

#include "engine/math/mathf.h"

namespace Engine {

LensSettings LensSettings::Lerp(const LensSettings& a, const LensSettings& b, float t) {
    return {Mathf::Lerp(a.fieldOfView, b.fieldOfView, t), Mathf::Lerp(a.nearClipPlane, b.nearClipPlane, t),
            Mathf::Lerp(a.farClipPlane, b.farClipPlane, t)};
}

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    CameraState out;
    // The shake is folded into the raw pose, so the result's corrections stay at their defaults
    // and are not applied twice.
    out.rawPosition = Vector3::Lerp(a.FinalPosition(), b.FinalPosition(), t);
    out.rawOrientation = Quaternion::Slerp(a.FinalOrientation(), b.FinalOrientation(), t);
    out.lens = LensSettings::Lerp(a.lens, b.lens, t);
    return out;
}

}  // namespace Engine
