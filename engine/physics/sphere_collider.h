#pragma once

#include "engine/physics/collider.h"

namespace Engine {

class SphereCollider final : public Collider {
    ENGINE_COMPONENT(SphereCollider)
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    // Non-uniform scale keeps the shape a sphere, sized by the largest axis.
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace Engine
