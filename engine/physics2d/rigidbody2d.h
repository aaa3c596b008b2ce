// A 2D body in the world's x-y plane. Dynamic bodies are moved by the world and written back to the
// transform after each step; kinematic and static ones follow their transform (and kinematic ones their
// velocity). Colliders on the object and below it give it its shape.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reset_on_copy.h"
#include "engine/math/vector.h"

class b2Body;

namespace Engine {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

namespace detail {
class Physics2DWorld;
struct Rigidbody2DWorldState {
    bool registered_ = false;
    int worldIndex_ = -1;
    b2Body* body_ = nullptr;
    // The pose last written to or read from the world; a transform that differs was moved by code.
    Vector2 lastPosition_{};
    float lastAngle_ = 0;
};
}  // namespace detail

class Rigidbody2D final : public Component, private ResetOnCopy<detail::Rigidbody2DWorldState> {
    ENGINE_COMPONENT(Rigidbody2D)
public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D& other) = default;
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    // Density of its shapes, so mass follows their area.
    float density() const { return density_; }
    void SetDensity(float density);

    Vector2 position() const;
    float rotation() const;  // degrees about z
    Vector2 velocity() const;
    void SetVelocity(Vector2 velocity);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);
    void AddForce(Vector2 force);
    float mass() const;

    void OnActiveInHierarchyChanged(bool active) override;

private:
    friend class detail::Physics2DWorld;
    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float gravityScale_ = 1;
    float density_ = 1;
    // Set before the body joins the world, applied when it does.
    Vector2 pendingVelocity_{};
    float pendingAngularVelocity_ = 0;
};

}  // namespace Engine
