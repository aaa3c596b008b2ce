/*
 * Keeps 2D colliders' membership in the physics world in line with their active and enabled state,
 * and turns their settings into Box2D shapes. The setters store a value and mark the shape dirty;
 * the world calls CreateShape during its next sync, so that is when a change reaches Box2D.
 * Extents have a lower bound, so a zero size still yields a shape.
 */
#include "engine/physics2d/collider2d.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/circle_collider2d.h"
#include "engine/physics2d/physics2d_world.h"

namespace Engine {

using detail::Physics2DWorld;

Collider2D::~Collider2D() {
    // Instance() does not create a world, as Get() would when the object outlives it.
    if (registered_)
        if (Physics2DWorld* world = Physics2DWorld::Instance()) world->Unregister(this);
}

void Collider2D::OnActiveInHierarchyChanged(bool active) {
    if (active && enabled_)
        Physics2DWorld::Get().Register(this);
    else if (!active && registered_)
        Physics2DWorld::Get().Unregister(this);
}

void Collider2D::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // While the object is inactive just the flag changes; OnActiveInHierarchyChanged reads it on
    // activation.
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    if (enabled)
        Physics2DWorld::Get().Register(this);
    else
        Physics2DWorld::Get().Unregister(this);
}

void Collider2D::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider2D::SetOffset(Vector2 offset) {
    offset_ = offset;
    ShapeChanged();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // The nearest body wins, starting at the collider's own object, whether or not it is
    // registered in the world.
    for (GameObject* g = gameObject(); g; g = g->parent())
        if (Rigidbody2D* rb = g->GetComponent<Rigidbody2D>()) return rb;
    return nullptr;
}

// Box2D refuses shapes thinner than its linear slop.
constexpr float kMinimumExtent = 0.01f;

void BoxCollider2D::SetSize(Vector2 size) {
    size_ = size;
    ShapeChanged();
}

std::unique_ptr<b2Shape> BoxCollider2D::CreateShape(Vector2 center, float angle, Vector2 scale) const {
    auto box = std::make_unique<b2PolygonShape>();
    // Size (2, 0.01) at scale (3, 1) gives half extents 3 and 0.01, since 0.005 is raised to the
    // minimum.
    float hx = std::max(kMinimumExtent, 0.5f * size_.x * scale.x), hy = std::max(kMinimumExtent, 0.5f * size_.y * scale.y);
    box->SetAsBox(hx, hy, b2Vec2(center.x, center.y), angle);
    return box;
}

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

std::unique_ptr<b2Shape> CircleCollider2D::CreateShape(Vector2 center, float /*angle*/, Vector2 scale) const {
    auto circle = std::make_unique<b2CircleShape>();
    circle->m_p.Set(center.x, center.y);
    circle->m_radius = std::max(kMinimumExtent, radius_ * std::max(scale.x, scale.y));
    return circle;
}

}  // namespace Engine
