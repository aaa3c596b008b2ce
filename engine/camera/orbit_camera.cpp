/*
 * Converts two axis values and a zoom into a pose round the target, and converts a position back
 * into axis values. Placing runs every LateUpdate and overwrites the object's own pose, so control
 * it through the axes. Aiming only sets those axes; the pose follows at the next placement.
 */
#include "engine/camera/orbit_camera.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"

namespace Engine {

void OrbitCamera::SetVerticalAxis(float value) { verticalAxis = Mathf::Clamp01(value); }

void OrbitCamera::SetZoom(float value) { zoom = Mathf::Clamp(value, minZoom, maxZoom); }

OrbitCamera::Ring OrbitCamera::RingAt(float v) const {
    v = Mathf::Clamp01(v);
    const Ring& a = v < 0.5f ? bottom : middle;
    const Ring& b = v < 0.5f ? middle : top;
    // Each half of the lift is stretched to 0..1: with the default rings, v = 0.25 gives t = 0.5,
    // a height of 1.0 and a radius of 5.3.
    const float t = v < 0.5f ? v * 2.0f : (v - 0.5f) * 2.0f;
    return {Mathf::Lerp(a.height, b.height, t), Mathf::Lerp(a.radius, b.radius, t)};
}

void OrbitCamera::Place() {
    Transform* centre = target.Get();
    if (!centre) return;
    const Ring ring = RingAt(verticalAxis);
    const float radians = horizontalAxis * Mathf::Deg2Rad;
    const float radius = ring.radius * zoom;
    const Vector3 base = centre->position();
    // The ring lies in world axes, so the target's rotation does not swing it; at angle 0 the
    // camera sits on the target's -z side. Zoom leaves the height alone.
    const Vector3 at = base + Vector3{-std::sin(radians) * radius, ring.height, -std::cos(radians) * radius};
    const Vector3 look = centre->TransformPoint(lookOffset);
    transform()->SetPosition(at);
    const Vector3 forward = look - at;
    if (forward.SqrMagnitude() > 1e-6f) transform()->SetRotation(Quaternion::LookRotation(forward, Vector3::up()));
}

void OrbitCamera::AimFrom(Vector3 position) {
    Transform* centre = target.Get();
    if (!centre) return;
    const Vector3 d = position - centre->position();
    // Inverts the placement, hence both minus signs: an offset of (-5, 0) in x and z gives 90
    // degrees.
    horizontalAxis = std::atan2(-d.x, -d.z) * Mathf::Rad2Deg;
    // The lift whose ring height is nearest the position's height.
    float best = 0.5f, bestError = 1e9f;
    // Tries lifts in steps of 0.05; on a tie the lower one wins. Zoom is not changed to match the
    // distance.
    for (int i = 0; i <= 20; ++i) {
        const float v = i / 20.0f;
        const float error = std::abs(RingAt(v).height - d.y);
        if (error < bestError) bestError = error, best = v;
    }
    verticalAxis = best;
}

}  // namespace Engine
