// Places its own object on a ring round a target: the horizontal axis value turns it round (degrees), the
// vertical one (0..1) lifts it from the bottom ring through the middle to the top ring. A virtual camera on
// the same object without follow or look-at targets then shows that pose.
#pragma once

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"

namespace Engine {

class OrbitCamera final : public Behaviour {
    ENGINE_COMPONENT(OrbitCamera)
public:
    OrbitCamera() = default;
    OrbitCamera(const OrbitCamera& other) = default;

    struct Ring {
        float height = 1.0f;
        float radius = 5.0f;
    };

    Ref<Transform> target;
    // Where on the target the camera looks, in the target's frame.
    Vector3 lookOffset{0.0f, 0.6f, 0.0f};
    Ring bottom{0.4f, 5.0f}, middle{1.6f, 5.6f}, top{4.0f, 4.2f};
    float horizontalAxis = 0.0f;
    float verticalAxis = 0.5f;
    // Scales every ring's radius (zoom); kept inside [minZoom, maxZoom].
    float zoom = 1.0f;
    float minZoom = 0.7f, maxZoom = 1.35f;

    void SetVerticalAxis(float value);
    void SetZoom(float value);
    // The pose for the current axis values; nothing without a target.
    void Place();
    // The axis values that put the camera nearest to `position` (the ring height is matched by the lift).
    void AimFrom(Vector3 position);

    void LateUpdate() override { Place(); }

private:
    Ring RingAt(float v) const;
};

}  // namespace Engine
