// What a 2D contact callback is told about the other side.
#pragma once

#include "engine/math/vector.h"

namespace Engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct Collision2D {
    Collider2D* collider = nullptr;       // the other side's collider
    Collider2D* otherCollider = nullptr;  // our own
    Rigidbody2D* rigidbody = nullptr;     // the other side's body, if any
    GameObject* gameObject = nullptr;     // the other side's body object, or its collider's
    Vector2 relativeVelocity;             // ours minus theirs
};

}  // namespace Engine
