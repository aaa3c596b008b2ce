// What contact callbacks and queries report. Pointers are valid for the duration of the call only.
#pragma once

#include <vector>

#include "engine/math/vector.h"

namespace Engine {

class Collider;
class Rigidbody;
class Transform;
class GameObject;

struct ContactPoint {
    Vector3 point;
    // Points away from the other collider, toward the receiver.
    Vector3 normal;
    // Negative while the colliders overlap.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// Describes the other side of a contact. `transform` and `gameObject` are the other rigidbody's when it has one,
// else its collider's. After the other side was destroyed the pointers read null.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
    GameObject* gameObject = nullptr;
    // This body's velocity minus the other's, taken before the step that resolved the contact.
    Vector3 relativeVelocity;
    // Total normal impulse of this step over the pair's contact points (N·s), pushing the receiver.
    Vector3 impulse;
    std::vector<ContactPoint> contacts;
};

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    // The rigidbody's transform when the collider has one, else the collider's.
    Transform* transform = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
};

}  // namespace Engine
