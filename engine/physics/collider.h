// Base of every collider. Without a Rigidbody on itself or a parent a collider is static geometry;
// with one it becomes part of that body's shape (triggers keep their own volume that rides along).
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/reset_on_copy.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/math/bounds.h"

class btCollisionShape;
class btCollisionObject;

namespace Engine {

class Rigidbody;
namespace detail {
class PhysicsWorld;

// Where the collider stands in the physics world; a copy joins the world on its own.
struct ColliderWorldState {
    bool registered_ = false;
    bool dirty_ = false;
    bool shapeDirty_ = false;
    int worldIndex_ = -1;
    Rigidbody* rigidbody_ = nullptr;  // the body resolved at the last sync
    // Where the object hung when it was resolved; compared only, since reparenting has no notification.
    const GameObject* resolvedParent_ = nullptr;
    const GameObject* resolvedRoot_ = nullptr;
    bool inCompound_ = false;  // our shape is a child of rigidbody_'s shape
    std::unique_ptr<btCollisionShape> shape_;
    Vector3 shapeScale_{};
    std::unique_ptr<btCollisionObject> object_;  // own volume: static geometry, triggers, concave meshes on bodies
    Vector3 lastPosition_{};
    Quaternion lastRotation_{};
    // The transform's ChainChanges at the last pose and scale sync.
    uint64_t poseChain_ = ~uint64_t{0};
    uint64_t scaleChain_ = ~uint64_t{0};
    // As the sync under way found it.
    uint64_t syncChain_ = 0;
    int lastLayer_ = -1;
};
}  // namespace detail

class Collider : public Component, private ResetOnCopy<detail::ColliderWorldState> {
public:
    Collider();
    // Settings are copied; the copy joins the world when its object becomes active.
    Collider(const Collider& other);
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Offset of the shape in the collider's local space (scaled with the transform).
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);

    // The Rigidbody this collider moves with, if any.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape at the transform's current pose.
    Bounds bounds() const;

    void OnActiveInHierarchyChanged(bool active) override;

protected:
    // The shape in the collider's own space, centred on its origin, with `scale` applied.
    virtual std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const = 0;
    // Triangle soups collide only as static (or code-driven) geometry.
    virtual bool IsConcave() const { return false; }
    // Subclasses call this when a shape parameter changed.
    void ShapeChanged();

private:
    friend class detail::PhysicsWorld;
    friend class Rigidbody;

    bool isTrigger_ = false;
    bool enabled_ = true;
    Vector3 center_{};
};

}  // namespace Engine
