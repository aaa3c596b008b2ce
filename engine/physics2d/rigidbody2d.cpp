/*
 * Passes a component's settings and queries on to its Box2D body while it has one, and otherwise
 * answers from stored fields or the transform. Setters write their field before touching the body,
 * so a value given early is kept. Activation registers with the world, deactivation and
 * destruction unregister.
 */
#include "engine/physics2d/rigidbody2d.h"

#include <box2d/box2d.h>

#include "engine/core/game_object.h"
#include "engine/physics2d/physics2d_world.h"

namespace Engine {

using detail::Physics2DWorld;

namespace {
constexpr float kDegrees = 57.29577951308232f;
}

Rigidbody2D::~Rigidbody2D() {
    // Instance may give null, which is tested here; Get would make a world merely to leave it.
    if (registered_)
        if (Physics2DWorld* world = Physics2DWorld::Instance()) world->Unregister(this);
}

void Rigidbody2D::OnActiveInHierarchyChanged(bool active) {
    if (active)
        Physics2DWorld::Get().Register(this);
    else if (registered_)
        Physics2DWorld::Get().Unregister(this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    bodyType_ = type;
    if (body_) body_->SetType(type == RigidbodyType2D::Dynamic ? b2_dynamicBody : type == RigidbodyType2D::Kinematic ? b2_kinematicBody : b2_staticBody);
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::SetDensity(float density) {
    density_ = density;
    if (!body_) return;
    // Box2D does not recompute mass when a fixture's density changes, so ResetMassData must follow
    // the loop.
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) f->SetDensity(density);
    body_->ResetMassData();
}

Vector2 Rigidbody2D::position() const {
    if (body_) return {body_->GetPosition().x, body_->GetPosition().y};
    Vector3 p = transform()->position();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const { return body_ ? body_->GetAngle() * kDegrees : transform()->eulerAngles().z; }

Vector2 Rigidbody2D::velocity() const {
    if (!body_) return pendingVelocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    pendingVelocity_ = v;
    if (body_) body_->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * kDegrees : pendingAngularVelocity_; }

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    pendingAngularVelocity_ = degreesPerSecond;
    // Box2D works in radians: 90 degrees per second becomes about 1.571.
    if (body_) body_->SetAngularVelocity(degreesPerSecond / kDegrees);
}

void Rigidbody2D::AddForce(Vector2 force) {
    // Without a body the force is dropped, not stored. The true wakes a sleeping body.
    if (body_) body_->ApplyForceToCenter({force.x, force.y}, true);
}

float Rigidbody2D::mass() const { return body_ ? body_->GetMass() : 0.0f; }

}  // namespace Engine
