/*
 * Keeps the settings of a rigid body and, while it is registered with the physics world, passes
 * them on to a Bullet body. Registration follows activity in the hierarchy; without it, setters
 * only store their value, pose calls fall back to the transform, and velocities and forces are
 * ignored. Simple settings reach Bullet at once through the Apply methods, while a new kinematic
 * state or centre of mass just marks the body dirty for the world to resolve. Bullet places a body
 * by its centre of mass, so pose reads and writes convert by bodyOffset_.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"

namespace Engine {

using detail::FromBt;
using detail::PhysicsWorld;
using detail::ToBt;

namespace {

// Drag d slows a body by 1 / (1 + d dt) per step; Bullet damps by (1 - b)^dt.
float DampingFor(float drag) {
    if (drag <= 0) return 0;
    float dt = std::max(Time::fixedDeltaTime(), 1e-4f);
    // Solves (1 - b)^dt = 1 / (1 + d dt) for b. With drag 2 and dt 0.02, b is 1 - 1.04^-50, about
    // 0.859, and one step then scales velocity by 0.141^0.02, about 0.962, which is 1 / 1.04. The
    // result fits only the step length read here.
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

bool Frozen(RigidbodyConstraints set, RigidbodyConstraints flag) { return HasFlag(set, flag); }

}  // namespace

Rigidbody::Rigidbody() = default;

// Out of line: the world state holds Bullet objects, complete only here.
Rigidbody::Rigidbody(const Rigidbody& other) = default;

Rigidbody::~Rigidbody() {
    // Instance rather than Get, since Get would make a new world if the old one is already gone at
    // shutdown.
    if (registered_)
        if (PhysicsWorld* world = PhysicsWorld::Instance()) world->Unregister(this);
}

void Rigidbody::OnActiveInHierarchyChanged(bool active) {
    if (active)
        PhysicsWorld::Get().Register(this);
    else if (registered_)
        PhysicsWorld::Get().Unregister(this);
}

// Settings ------------------------------------------------------------------------------------------------

void Rigidbody::SetMass(float mass) {
    // Bullet reads mass 0 as a static body, so the mass is kept just above it.
    mass_ = std::max(mass, 1e-7f);
    if (registered_ && !isKinematic_) ApplyMass();
}

void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
    if (registered_) ApplyDamping();
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
    if (registered_) ApplyDamping();
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    if (registered_) ApplyGravitySetting();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    if (!registered_) return;
    PhysicsWorld& world = PhysicsWorld::Get();
    // The Bullet body is not changed here, but isKinematic_ already is, so velocity and force
    // calls follow the new state at once.
    world.MarkDirty(this);
    // Concave meshes ride kinematic bodies only; they re-resolve with the body.
    for (Collider* c : gameObject()->GetComponentsInChildren<Collider>(true))
        if (c->registered_) world.MarkDirty(c);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    if (registered_) {
        ApplyConstraints();
        // The factors scale only later forces and impulses; velocity the body already has on a
        // newly frozen axis would carry on, so it is cleared too.
        HoldFrozenAxes();
    }
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    detectionMode_ = mode;
    if (registered_) ApplyCcd();
}

// A body without child shapes gets the inertia of a solid unit cube, mass / 6 on each axis, so
// torques still turn it: mass 6 gives 1.
void Rigidbody::ApplyMass() {
    btVector3 inertia(0, 0, 0);
    if (compound_->getNumChildShapes() > 0)
        body_->getCollisionShape()->calculateLocalInertia(mass_, inertia);
    else
        inertia = btVector3(1, 1, 1) * (mass_ / 6.0f);
    body_->setMassProps(mass_, inertia);
    // setMassProps changes only the local inertia; the world-space tensor must be derived from it
    // again.
    body_->updateInertiaTensor();
}

void Rigidbody::ApplyDamping() { body_->setDamping(DampingFor(drag_), DampingFor(angularDrag_)); }

void Rigidbody::ApplyGravitySetting() {
    int flags = body_->getFlags();
    if (useGravity_) {
        body_->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(PhysicsWorld::Get().dynamics().getGravity());
    } else {
        // Without this flag, Bullet would overwrite the zero gravity below whenever world gravity
        // is set or the body is added to the world.
        body_->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(btVector3(0, 0, 0));
    }
    // A sleeping body would otherwise hang in place after gravity is switched on.
    body_->activate(true);
}

void Rigidbody::ApplyConstraints() {
    using C = RigidbodyConstraints;
    auto axis = [&](C flag) { return Frozen(constraints_, flag) ? 0.0f : 1.0f; };
    body_->setLinearFactor(btVector3(axis(C::FreezePositionX), axis(C::FreezePositionY), axis(C::FreezePositionZ)));
    body_->setAngularFactor(btVector3(axis(C::FreezeRotationX), axis(C::FreezeRotationY), axis(C::FreezeRotationZ)));
}

void Rigidbody::HoldFrozenAxes() {
    // Kinematic velocity comes from pose changes, so it is left alone.
    if (constraints_ == RigidbodyConstraints::None || isKinematic_) return;
    using C = RigidbodyConstraints;
    btVector3 v = body_->getLinearVelocity();
    if (Frozen(constraints_, C::FreezePositionX)) v.setX(0);
    if (Frozen(constraints_, C::FreezePositionY)) v.setY(0);
    if (Frozen(constraints_, C::FreezePositionZ)) v.setZ(0);
    body_->setLinearVelocity(v);
    btVector3 w = body_->getAngularVelocity();
    if (Frozen(constraints_, C::FreezeRotationX)) w.setX(0);
    if (Frozen(constraints_, C::FreezeRotationY)) w.setY(0);
    if (Frozen(constraints_, C::FreezeRotationZ)) w.setZ(0);
    body_->setAngularVelocity(w);
}

void Rigidbody::ApplyCcd() {
    if (detectionMode_ == CollisionDetectionMode::Discrete) {
        // A motion threshold of 0 turns Bullet's continuous detection off.
        body_->setCcdMotionThreshold(0);
        body_->setCcdSweptSphereRadius(0);
        return;
    }
    // Sweep once a step moves the body by half its thinnest extent, with a sphere that fits inside it.
    body_->setCcdMotionThreshold(minHalfExtent_ * 0.5f);
    // With minHalfExtent_ 0.5, sweeping starts at 0.25 units of motion per step, using a sphere of
    // radius 0.4.
    body_->setCcdSweptSphereRadius(minHalfExtent_ * 0.8f);
}

// State ---------------------------------------------------------------------------------------------------

Vector3 Rigidbody::velocity() const { return registered_ ? FromBt(body_->getLinearVelocity()) : Vector3{}; }

void Rigidbody::SetVelocity(Vector3 v) {
    if (!registered_ || isKinematic_) return;
    body_->setLinearVelocity(ToBt(v));
    HoldFrozenAxes();
    body_->activate(true);
}

Vector3 Rigidbody::angularVelocity() const { return registered_ ? FromBt(body_->getAngularVelocity()) : Vector3{}; }

void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (!registered_ || isKinematic_) return;
    body_->setAngularVelocity(ToBt(w));
    HoldFrozenAxes();
    body_->activate(true);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    if (!registered_) return {};
    btVector3 rel = ToBt(worldPoint) - body_->getCenterOfMassPosition();
    // Bullet wants the offset from the centre of mass in world axes and returns v + w x rel. Spin
    // (0, 0, 2) at offset (1, 0, 0) adds (0, 2, 0).
    return FromBt(body_->getVelocityInLocalPoint(rel));
}

Vector3 Rigidbody::position() const {
    if (!registered_) return transform()->position();
    const btTransform& tr = body_->getWorldTransform();
    // Undoes the shift made in WriteBodyPose: with offset (0, 1, 0), no rotation and a Bullet
    // origin at (0, 5, 0), the object is at (0, 4, 0).
    return FromBt(tr.getOrigin()) - FromBt(tr.getRotation()) * bodyOffset_;
}

Quaternion Rigidbody::rotation() const {
    if (!registered_) return transform()->rotation();
    return FromBt(body_->getWorldTransform().getRotation());
}

void Rigidbody::SetPosition(Vector3 p) {
    transform()->SetPosition(p);
    if (!registered_) return;
    WriteBodyPose(p, rotation(), true);
    lastPosition_ = transform()->position();
    lastRotation_ = transform()->rotation();
}

void Rigidbody::SetRotation(Quaternion q) {
    transform()->SetRotation(q);
    if (!registered_) return;
    // position() depends on the body's old rotation, so it is evaluated before the write. The
    // object's origin stays put and the centre of mass swings around it.
    WriteBodyPose(position(), q.Normalized(), true);
    lastPosition_ = transform()->position();
    lastRotation_ = transform()->rotation();
}

void Rigidbody::MovePosition(Vector3 p) {
    if (!registered_) {
        transform()->SetPosition(p);
        return;
    }
    Quaternion q = rotation();
    transform()->SetPosition(p);
    // A kinematic body makes a real move that gives it velocity; a dynamic one jumps, as in
    // SetPosition.
    WriteBodyPose(p, q, !isKinematic_);
    lastPosition_ = transform()->position();
    lastRotation_ = transform()->rotation();
}

void Rigidbody::MoveRotation(Quaternion q) {
    if (!registered_) {
        transform()->SetRotation(q);
        return;
    }
    Vector3 p = position();
    transform()->SetRotation(q);
    WriteBodyPose(p, q.Normalized(), !isKinematic_);
    lastPosition_ = transform()->position();
    lastRotation_ = transform()->rotation();
}

void Rigidbody::WriteBodyPose(Vector3 p, Quaternion q, bool teleport) {
    btTransform tr = ToBt(p + q * bodyOffset_, q);
    if (teleport) {
        // Must come before the interpolation pose is set: for kinematic bodies this call stores
        // the old pose there, which the next line replaces.
        body_->setCenterOfMassTransform(tr);
        // Kinematic bodies derive velocity from the previous pose; a teleport must not look like a move.
        body_->setInterpolationWorldTransform(tr);
        body_->activate(true);
    } else {
        // The previous pose stays as it was, so Bullet sees a move: 0.1 units in a 0.02 step gives
        // a velocity of 5.
        body_->setWorldTransform(tr);
    }
    // Refreshes the broadphase box now, so queries before the next step find the body at its new
    // place. Only a body in the world has such a box.
    if (body_->isInWorld()) PhysicsWorld::Get().UpdateAabb(body_.get());
}

// While registered, this is the offset the body uses now, not a newly set value still waiting to
// be resolved.
Vector3 Rigidbody::centerOfMass() const { return registered_ ? bodyOffset_ : centerOfMass_; }

void Rigidbody::SetCenterOfMass(Vector3 local) {
    centerOfMass_ = local;
    // Tells a centre explicitly set to zero from one never set.
    centerOfMassSet_ = true;
    if (registered_) PhysicsWorld::Get().MarkDirty(this);
}

void Rigidbody::ResetCenterOfMass() {
    centerOfMassSet_ = false;
    centerOfMass_ = {};
    if (registered_) PhysicsWorld::Get().MarkDirty(this);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (!registered_) return transform()->TransformPoint(centerOfMass_);
    return FromBt(body_->getCenterOfMassPosition());
}

// Forces --------------------------------------------------------------------------------------------------

Vector3 Rigidbody::ScaleByMass(Vector3 value, ForceMode mode) const {
    // Bullet divides by mass, so multiplying first cancels it: a VelocityChange of 3 on mass 4
    // becomes impulse 12, and 12 / 4 is 3 again.
    return mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange ? value * mass_ : value;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!registered_ || isKinematic_) return;
    btVector3 f = ToBt(ScaleByMass(force, mode));
    // Forces add up and act over the next step; impulses change the velocity immediately.
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        body_->applyCentralForce(f);
    else
        body_->applyCentralImpulse(f);
    body_->activate(true);
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    if (!registered_ || isKinematic_) return;
    btVector3 f = ToBt(ScaleByMass(force, mode));
    btVector3 rel = ToBt(worldPoint) - body_->getCenterOfMassPosition();
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        body_->applyForce(f, rel);
    else
        body_->applyImpulse(f, rel);
    body_->activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!registered_ || isKinematic_) return;
    btVector3 t = ToBt(torque);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Scaled by the inertia, so the result does not depend on the body's shape.
        const btMatrix3x3& basis = body_->getWorldTransform().getBasis();
        // Turns the torque into body axes, where the inertia is diagonal, scales it, and turns it
        // back. Unrotated with inertia (2, 4, 4), a request of (0, 0, 3) becomes (0, 0, 12), which
        // yields 3 again.
        t = basis * ((basis.transpose() * t) * body_->getLocalInertia());
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        body_->applyTorque(t);
    else
        body_->applyTorqueImpulse(t);
    body_->activate(true);
}

void Rigidbody::WakeUp() {
    if (registered_) body_->activate(true);
}

void Rigidbody::Sleep() {
    if (!registered_ || isKinematic_) return;
    // Cleared first, or the body would resume its old motion on waking.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->forceActivationState(ISLAND_SLEEPING);
}

// A body that merely wants to deactivate still counts as awake.
bool Rigidbody::IsSleeping() const { return registered_ && body_->getActivationState() == ISLAND_SLEEPING; }

}  // namespace Engine
