/*
 * Capsule collider with a radius, a total height and a main axis, which CreateShape combines with
 * the scale.
 */
#pragma once

#include "engine/physics/collider.h"

namespace Engine {

class CapsuleCollider final : public Collider {
    ENGINE_COMPONENT(CapsuleCollider)
public:
    // The values double as Vector3 component indices in CreateShape, so they must stay 0, 1 and 2.
    enum Direction { XAxis = 0, YAxis = 1, ZAxis = 2 };

    float radius() const { return radius_; }
    void SetRadius(float radius);
    // End to end, caps included.
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    void SetDirection(int axis);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = YAxis;
};

}  // namespace Engine
