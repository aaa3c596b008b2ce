// A simulated body. Its shape is made of the enabled colliders on its object and children (down to
// any child with a Rigidbody of its own). It joins the world while its object is active in the hierarchy.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reset_on_copy.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

class btRigidBody;
class btCompoundShape;

namespace Engine {

class Collider;
namespace detail {
class PhysicsWorld;
}

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// Bit flags; the values are the classic ones designer data stores (116 = freeze position Y and all rotation).
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<int>(a) & static_cast<int>(RigidbodyConstraints::FreezeAll));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) { return (set & flag) == flag; }

enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic };

namespace detail {
// The body in the physics world; a copy starts at rest and joins the world on its own.
struct RigidbodyWorldState {
    bool registered_ = false;
    bool dirty_ = false;
    int worldIndex_ = -1;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    std::vector<Collider*> children_;  // compound children, in child index order
    std::vector<Collider*> riders_;    // colliders with their own volume that move with this body
    Vector3 bodyOffset_{};             // centre of mass in the transform's unscaled local space
    float minHalfExtent_ = 0.5f;
    Vector3 lastPosition_{};
    Quaternion lastRotation_{};
    int lastLayer_ = -1;
    Vector3 preStepVelocity_{};
    Vector3 preStepCenter_{};
    bool awakeBeforeStep_ = false;
};
}  // namespace detail

class Rigidbody final : public Component, private ResetOnCopy<detail::RigidbodyWorldState> {
    ENGINE_COMPONENT(Rigidbody)
public:
    Rigidbody();
    // Settings are copied; the copy starts at rest.
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    // Linear and angular drag per second, the way tuning data gives them.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // Kinematic bodies follow their transform and push dynamic ones; forces do not move them.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);
    CollisionDetectionMode collisionDetectionMode() const { return detectionMode_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    // World space, m/s and rad/s. Zero while the body is out of the world.
    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 w);
    // Velocity of the body at a world point.
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    // Pose of the body (its transform's pose while it is out of the world).
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    // Moves transform and body together; a kinematic body gets the velocity of the move on the next step.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);

    // In the transform's local space (unscaled). Computed from the colliders unless set.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(Vector3 local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    void WakeUp();
    void Sleep();
    bool IsSleeping() const;

    void OnActiveInHierarchyChanged(bool active) override;

private:
    friend class detail::PhysicsWorld;
    friend class Collider;

    void ApplyMass();
    void ApplyDamping();
    void ApplyGravitySetting();
    void ApplyConstraints();
    void ApplyCcd();
    void HoldFrozenAxes();
    // Teleports, or for a kinematic body moves so the step derives its velocity.
    void WriteBodyPose(Vector3 position, Quaternion rotation, bool teleport);
    Vector3 ScaleByMass(Vector3 value, ForceMode mode) const;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    CollisionDetectionMode detectionMode_ = CollisionDetectionMode::Discrete;
    bool centerOfMassSet_ = false;
    Vector3 centerOfMass_{};
};

}  // namespace Engine
