#include "engine/physics/box_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_convert.h"

namespace Engine {

void BoxCollider::SetSize(Vector3 size) {
    size_ = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(Vector3 scale) const {
    // A flat box still needs some thickness for the narrowphase.
    auto half = [](float size, float s) { return std::max(std::abs(size * s) * 0.5f, 1e-4f); };
    btVector3 extents(half(size_.x, scale.x), half(size_.y, scale.y), half(size_.z, scale.z));
    auto shape = std::make_unique<btBoxShape>(extents);
    // Bullet's margin sits inside the box; thin boxes need a thinner one.
    shape->setMargin(std::min(0.04f, extents[extents.minAxis()] * 0.5f));
    return shape;
}

}  // namespace Engine
