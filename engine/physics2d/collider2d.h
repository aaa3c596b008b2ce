// Base of the 2D colliders. The plane is the world's x-y plane; the shape turns with the transform's z angle.
// With a Rigidbody2D on itself or a parent the shape is part of that body; without one it is static
// geometry that follows its transform when code moves it.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/reset_on_copy.h"
#include "engine/math/vector.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace Engine {

class Rigidbody2D;
namespace detail {
class Physics2DWorld;

struct Collider2DWorldState {
    bool registered_ = false;
    int worldIndex_ = -1;
    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr;        // the static body of a collider without a Rigidbody2D
    Rigidbody2D* rigidbody_ = nullptr;  // the body the fixture was made on
    // What the fixture was built from, compared each step: reparenting and moves have no notification.
    Vector2 builtOffset_{};
    float builtAngle_ = 0;
    Vector2 builtScale_{};
    bool shapeDirty_ = true;
};
}  // namespace detail

class Collider2D : public Component, private ResetOnCopy<detail::Collider2DWorldState> {
public:
    Collider2D() = default;
    Collider2D(const Collider2D& other) = default;
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Offset of the shape in the collider's local plane (scaled with the transform).
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 offset);

    Rigidbody2D* attachedRigidbody() const;
    void OnActiveInHierarchyChanged(bool active) override;

protected:
    // The shape in body space: centred on `center`, turned by `angle` radians, scaled by `scale`.
    virtual std::unique_ptr<b2Shape> CreateShape(Vector2 center, float angle, Vector2 scale) const = 0;
    void ShapeChanged() { shapeDirty_ = true; }

private:
    friend class detail::Physics2DWorld;
    bool isTrigger_ = false;
    bool enabled_ = true;
    Vector2 offset_{};
};

}  // namespace Engine
