/*
 * Works out a follow camera's position by letting a tracked point chase the target and adding the
 * offset to it. The binding frame decides both which way the offset points and along which axes
 * the damping acts.
 */
#include "engine/camera/follow_body.h"

#include <cmath>

namespace Engine {
namespace {

// ln(100): after `seconds` the remaining gap is 1%.
constexpr float kLn100 = 4.60517019f;

// Exponential, so the result does not depend on the frame rate: for 1 second of damping, a 0.5 s
// step closes 90% of the gap, and two of them leave 1%, as one full step would.
float DampFraction(float seconds, float deltaTime) {
    if (seconds <= 0.0f || deltaTime < 0.0f) return 1.0f;
    return 1.0f - std::exp(-kLn100 * deltaTime / seconds);
}

}  // namespace

Quaternion FollowBody::BindingFrame(Quaternion targetRotation, Vector3 worldUp) const {
    switch (bindingMode) {
        case BindingMode::LockToTarget:
            return targetRotation;
        case BindingMode::WorldSpace:
            return Quaternion::identity();
        case BindingMode::LockToTargetWithWorldUp:
            break;
    }
    Vector3 forward = Vector3::ProjectOnPlane(targetRotation * Vector3::forward(), worldUp);
    // A target looking straight up or down has no heading.
    if (forward.SqrMagnitude() < 1e-8f) return Quaternion::identity();
    return Quaternion::LookRotation(forward, worldUp);
}

Vector3 FollowBody::Track(Vector3 targetPosition, Quaternion targetRotation, Vector3 worldUp, float deltaTime) {
    Quaternion frame = BindingFrame(targetRotation, worldUp);
    if (!tracking_ || deltaTime < 0.0f) {
        trackedTarget_ = targetPosition;
        tracking_ = true;
    } else {
        // The gap is turned into the binding frame so each axis gets its own damping, then turned
        // back to world space.
        Vector3 local = frame.Inverse() * (targetPosition - trackedTarget_);
        for (int axis = 0; axis < 3; ++axis) local[axis] *= DampFraction(damping[axis], deltaTime);
        trackedTarget_ += frame * local;
    }
    // The offset is added after damping, so a turn of the frame swings the camera at once.
    return trackedTarget_ + frame * followOffset;
}

}  // namespace Engine
