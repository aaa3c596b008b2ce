// A circle of `radius` round the collider's offset.
#pragma once

#include "engine/physics2d/collider2d.h"

namespace Engine {

class CircleCollider2D final : public Collider2D {
    ENGINE_COMPONENT(CircleCollider2D)
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    // Scaled by the larger of the two scale components, so a circle stays a circle.
    std::unique_ptr<b2Shape> CreateShape(Vector2 center, float angle, Vector2 scale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace Engine
