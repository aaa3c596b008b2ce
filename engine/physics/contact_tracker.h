// Turns each step's contact manifolds into enter / stay / exit callbacks by comparing touching collider
// pairs with the previous step's. Events are collected first and delivered afterwards, so callbacks may
// destroy or deactivate anything.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/vector.h"

class btDispatcher;

namespace Engine {
class Collider;
class GameObject;
class Rigidbody;
}  // namespace Engine

namespace Engine::detail {

class ContactTracker {
public:
    // Reads the manifolds of the step just taken.
    void Collect(btDispatcher& dispatcher);
    void Deliver();
    int touchingPairs() const { return static_cast<int>(previous_.size()); }

private:
    enum class Phase { Enter, Stay, Exit };
    struct Side {
        Ref<Collider> collider;
        Ref<Rigidbody> rigidbody;
        Ref<GameObject> colliderObject;
        Ref<GameObject> bodyObject;
    };
    struct Point {
        Vector3 point;
        Vector3 normalTowardA;
        float separation;
    };
    struct Pair {
        Side a, b;  // a has the lower instance id
        bool trigger = false;
        Vector3 relativeVelocity;  // a minus b, before the step
        Vector3 impulseOnA;
        std::vector<Point> points;
    };
    struct Event {
        Phase phase;
        Pair pair;
    };
    using Key = std::pair<int, int>;

    static Side SideOf(Collider* collider);
    static void DeliverSide(const Event& event, bool sideA);

    std::map<Key, Pair> previous_;
    std::vector<Event> events_;
};

}  // namespace Engine::detail
