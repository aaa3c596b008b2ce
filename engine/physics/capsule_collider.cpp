/*
 * Turns a radius, an end-to-end height and an axis into a Bullet capsule. The setters store a
 * value and mark the shape as changed; CreateShape derives the final sizes from the fields and the
 * scale.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/assert.h"
#include "engine/physics/bullet_convert.h"

namespace Engine {

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    ENGINE_ASSERT(axis >= 0 && axis <= 2, "CapsuleCollider::SetDirection: use 0 (x), 1 (y) or 2 (z)");
    direction_ = axis;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(Vector3 scale) const {
    Vector3 s{std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};
    float along = s[direction_];
    // The cross-section must stay round, so the larger of the two other scales wins. Along y with
    // radius 0.5, height 2 and scale (2, 3, 1), the radius is 1 and the straight part 6 - 2 = 4.
    float across = std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
    float radius = std::max(std::abs(radius_) * across, 1e-4f);
    // The straight part; a capsule shorter than its diameter is a sphere.
    float straight = std::max(std::abs(height_) * along - 2.0f * radius, 0.0f);
    switch (direction_) {
        case XAxis:
            return std::make_unique<btCapsuleShapeX>(radius, straight);
        case ZAxis:
            return std::make_unique<btCapsuleShapeZ>(radius, straight);
        default:
            return std::make_unique<btCapsuleShape>(radius, straight);
    }
}

}  // namespace Engine
