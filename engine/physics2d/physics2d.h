// 2D physics on its own fixed step beside the 3D world: bodies, box and circle colliders, triggers and
// enter / exit contact callbacks (Behaviour::OnTriggerEnter2D and the like), delivered after each step.
// Trigger pairs of two bodies moved by code (kinematic or static) are reported too, so a pointer over a
// scrolling strip needs no dynamic body.
#pragma once

#include "engine/math/vector.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/circle_collider2d.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/collision2d.h"
#include "engine/physics2d/rigidbody2d.h"

namespace Engine {

struct Physics2DStats {
    int bodies = 0;     // Rigidbody2D components in the world
    int colliders = 0;  // registered colliders
    int contacts = 0;   // touching pairs after the last step
    int steps = 0;      // steps since the world was made
};

class Physics2D {
public:
    static Vector2 gravity();
    static void SetGravity(Vector2 gravity);
    // Pushes transforms moved by code into the world now (each step does this itself).
    static void SyncTransforms();
    static Physics2DStats GetStats();
};

}  // namespace Engine
