/*
 * Keeps a collider registered with the physics world while it is enabled and its object is active
 * in the hierarchy. Shape edits merely raise a flag here, while a trigger change is passed on
 * through MarkDirty.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"

namespace Engine {

using detail::FromBt;
using detail::PhysicsWorld;
using detail::ToBt;

Collider::Collider() = default;

// Out of line: the world state holds Bullet objects, complete only here.
Collider::Collider(const Collider& other) = default;

Collider::~Collider() {
    // The world may already be gone at this point, so its pointer is tested instead of calling
    // Get().
    if (registered_)
        if (PhysicsWorld* world = PhysicsWorld::Instance()) world->Unregister(this);
}

void Collider::OnActiveInHierarchyChanged(bool active) {
    if (active && enabled_)
        PhysicsWorld::Get().Register(this);
    else if (!active && registered_)
        PhysicsWorld::Get().Unregister(this);
}

void Collider::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object just the flag changes; OnActiveInHierarchyChanged reads it on
    // activation.
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    if (enabled)
        PhysicsWorld::Get().Register(this);
    else
        PhysicsWorld::Get().Unregister(this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (registered_) PhysicsWorld::Get().MarkDirty(this);
}

void Collider::SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

void Collider::ShapeChanged() { shapeDirty_ = true; }

Rigidbody* Collider::attachedRigidbody() const {
    // The search starts at the collider's own object, so the nearest body up the chain wins.
    for (GameObject* g = gameObject(); g; g = g->parent())
        if (Rigidbody* rb = g->GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    Transform* t = transform();
    Vector3 scale = t->lossyScale();
    std::unique_ptr<btCollisionShape> temporary;
    const btCollisionShape* shape = shape_.get();
    // A shape built for another scale would give the wrong box; the temporary one has to outlive
    // the getAabb call.
    if (!shape || scale != shapeScale_) {
        temporary = CreateShape(scale);
        shape = temporary.get();
    }
    btVector3 lo, hi;
    shape->getAabb(ToBt(t->TransformPoint(center_), t->rotation()), lo, hi);
    Bounds b;
    b.SetMinMax(FromBt(lo), FromBt(hi));
    return b;
}

}  // namespace Engine
