/*
 * Makes Bullet sphere shapes from the radius and the object's scale.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_convert.h"

namespace Engine {

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(Vector3 scale) const {
    float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    // Radius 0.5 at scale (1, -3, 2) gives 1.5; zero radius or scale gives 1e-4.
    return std::make_unique<btSphereShape>(std::max(std::abs(radius_) * s, 1e-4f));
}

}  // namespace Engine
