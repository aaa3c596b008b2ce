/*
 * Turns Bullet's contact manifolds into enter, stay and exit events for the behaviours on both
 * sides. Collect merges contact points per collider pair, compares the pairs with those of the
 * preceding call and queues events; Deliver empties the queue and DeliverSide makes the callbacks.
 * Pair data is stored as seen from side a and negated for side b. Collect belongs after a
 * simulation step, since it reads that step's contacts and impulses.
 */
#include "engine/physics/contact_tracker.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/send_to_behaviours.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"

namespace Engine::detail {

// Records the objects as well as the collider and body, because an exit may be delivered after
// some of them were destroyed.
ContactTracker::Side ContactTracker::SideOf(Collider* collider) {
    Side side;
    side.collider = collider;
    side.colliderObject = collider->gameObject();
    if (Rigidbody* rb = PhysicsWorld::BodyOf(collider)) {
        side.rigidbody = rb;
        side.bodyObject = rb->gameObject();
    }
    return side;
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
    std::map<Key, Pair> current;
    int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        int points = manifold->getNumContacts();
        // Bullet can keep a manifold for a pair that is near but not touching.
        if (points == 0) continue;
        const btCollisionObject* body0 = manifold->getBody0();
        const btCollisionObject* body1 = manifold->getBody1();
        for (int i = 0; i < points; ++i) {
            const btManifoldPoint& pt = manifold->getContactPoint(i);
            // A body's compound shape can hold several colliders, so the point's index is needed
            // to find the right one.
            Collider* c0 = PhysicsWorld::ColliderOf(body0, pt.m_index0);
            Collider* c1 = PhysicsWorld::ColliderOf(body1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            bool trigger = c0->isTrigger() || c1->isTrigger();
            // Triggers report real overlap; solid contacts count within the contact skin.
            if (pt.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
            // Ordering by instance ID gives a pair one key whichever side Bullet lists first: IDs
            // 7 and 3 make {3, 7} both ways. Otherwise a swap would look like an exit plus an
            // enter.
            bool firstIsA = c0->GetInstanceID() < c1->GetInstanceID();
            Collider* a = firstIsA ? c0 : c1;
            Collider* b = firstIsA ? c1 : c0;
            auto [it, inserted] = current.try_emplace(Key{a->GetInstanceID(), b->GetInstanceID()});
            Pair& pair = it->second;
            // The first accepted point fills in the pair; later ones, even from another manifold,
            // add just their point and impulse.
            if (inserted) {
                pair.a = SideOf(a);
                pair.b = SideOf(b);
                pair.trigger = trigger;
                // The step has already altered the velocities by resolving the contact, so the
                // ones from before it are used.
                pair.relativeVelocity =
                    PhysicsWorld::PreStepVelocity(PhysicsWorld::BodyOf(a)) - PhysicsWorld::PreStepVelocity(PhysicsWorld::BodyOf(b));
            }
            // Bullet's normal lies on body1 and points at body0.
            Vector3 normal = FromBt(pt.m_normalWorldOnB);
            Vector3 towardA = firstIsA ? normal : -normal;
            // The two surface positions differ by the gap or overlap, so the midpoint is reported.
            Vector3 point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
            pair.points.push_back({point, towardA, pt.getDistance()});
            pair.impulseOnA += towardA * pt.getAppliedImpulse();
        }
    }

    for (auto& [key, pair] : current) events_.push_back({previous_.count(key) ? Phase::Stay : Phase::Enter, pair});
    for (auto& [key, pair] : previous_) {
        if (current.count(key)) continue;
        // The sides and relative velocity come from the last Collect that saw the pair; points and
        // impulse are cleared because nothing touches any more.
        Event exit{Phase::Exit, pair};
        exit.pair.points.clear();
        exit.pair.impulseOnA = {};
        events_.push_back(std::move(exit));
    }
    // Has to follow both loops, which still compare against the old set.
    previous_ = std::move(current);
}

void ContactTracker::Deliver() {
    // Callbacks may change the world or query it; they work from a list taken first.
    std::vector<Event> events = std::move(events_);
    // A moved-from vector has unspecified contents, so it is emptied explicitly before callbacks
    // can queue anything new.
    events_.clear();
    for (const Event& e : events) {
        DeliverSide(e, true);
        DeliverSide(e, false);
    }
}

void ContactTracker::DeliverSide(const Event& e, bool sideA) {
    const Side& self = sideA ? e.pair.a : e.pair.b;
    const Side& other = sideA ? e.pair.b : e.pair.a;
    GameObject* targets[2] = {self.colliderObject.Get(), self.bodyObject.Get()};
    // When the collider sits on the body's own object, both targets are the same, and its
    // behaviours would otherwise be called twice.
    if (targets[1] == targets[0]) targets[1] = nullptr;

    if (e.pair.trigger) {
        // Indexed by the numeric phase, so the order must match the Phase values.
        static constexpr const char* names[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
        const char* name = names[static_cast<int>(e.phase)];
        for (GameObject* target : targets) {
            if (!target) continue;
            SendToBehaviours(target, name, [&](Behaviour* b) {
                // A destroyed collider has nothing left to hand over.
                Collider* otherCollider = other.collider.Get();
                if (!otherCollider) return;
                switch (e.phase) {
                    case Phase::Enter:
                        b->OnTriggerEnter(otherCollider);
                        break;
                    case Phase::Stay:
                        b->OnTriggerStay(otherCollider);
                        break;
                    case Phase::Exit:
                        b->OnTriggerExit(otherCollider);
                        break;
                }
            });
        }
        return;
    }

    static constexpr const char* names[] = {"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"};
    const char* name = names[static_cast<int>(e.phase)];
    for (GameObject* target : targets) {
        if (!target) continue;
        SendToBehaviours(target, name, [&](Behaviour* b) {
            // Built per call: an earlier callback may have destroyed the other side.
            Collision collision;
            collision.collider = other.collider.Get();
            collision.rigidbody = other.rigidbody.Get();
            // The body's object takes precedence; the collider's own object stands in when there
            // is no live body.
            GameObject* otherObject = collision.rigidbody ? collision.rigidbody->gameObject() : other.colliderObject.Get();
            collision.gameObject = otherObject;
            collision.transform = otherObject ? otherObject->transform() : nullptr;
            // Side b sees everything reversed: a normal of (0, 1, 0) toward a is handed to b as
            // (0, -1, 0), and velocity and impulse flip likewise.
            float sign = sideA ? 1.0f : -1.0f;
            collision.relativeVelocity = e.pair.relativeVelocity * sign;
            collision.impulse = e.pair.impulseOnA * sign;
            collision.contacts.reserve(e.pair.points.size());
            Collider* thisCollider = self.collider.Get();
            for (const Point& p : e.pair.points)
                collision.contacts.push_back({p.point, p.normalTowardA * sign, p.separation, thisCollider, collision.collider});
            switch (e.phase) {
                case Phase::Enter:
                    b->OnCollisionEnter(collision);
                    break;
                case Phase::Stay:
                    b->OnCollisionStay(collision);
                    break;
                case Phase::Exit:
                    b->OnCollisionExit(collision);
                    break;
            }
        });
    }
}

}  // namespace Engine::detail
