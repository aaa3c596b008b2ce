// How a virtual camera keeps its place relative to its follow target.
#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace Engine {

enum class BindingMode {
    LockToTargetWithWorldUp,  // the offset turns with the target's heading only
    LockToTarget,             // the offset turns with the target's whole rotation
    WorldSpace,               // the offset is a world vector
};

class FollowBody {
public:
    BindingMode bindingMode = BindingMode::LockToTargetWithWorldUp;
    Vector3 followOffset{0.0f, 0.0f, -10.0f};
    // Seconds to catch up 99% of a target move, per axis of the binding frame; 0 keeps rigidly in step.
    Vector3 damping{};

    // The camera position for this frame. A negative deltaTime, or a new target, snaps without damping.
    Vector3 Track(Vector3 targetPosition, Quaternion targetRotation, Vector3 worldUp, float deltaTime);
    // The next Track snaps (after a teleport of the target, or a new target).
    void Reset() { tracking_ = false; }
    // The world moved under the camera (a floating origin): damping goes on from the moved point.
    void Shift(Vector3 delta) { trackedTarget_ += delta; }

    Quaternion BindingFrame(Quaternion targetRotation, Vector3 worldUp) const;

private:
    Vector3 trackedTarget_{};
    bool tracking_ = false;
};

}  // namespace Engine
