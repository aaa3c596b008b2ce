/*
 * Decides which pairs of collision objects Bullet may process. Both hooks ask
 * PhysicsWorld::MayCollide, once when a pair is about to form and again whenever an existing pair
 * reaches the narrowphase.
 */
#include "engine/physics/collision_filter.h"

#include "engine/physics/physics_world.h"

namespace Engine::detail {

bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    // Both sides must accept each other's group; one refusal is enough to reject the pair.
    bool groups = (proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) != 0 &&
                  (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) != 0;
    if (!groups) return false;
    return PhysicsWorld::MayCollide(static_cast<const btCollisionObject*>(proxy0->m_clientObject),
                                    static_cast<const btCollisionObject*>(proxy1->m_clientObject));
}

void FilteringNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!PhysicsWorld::MayCollide(a, b)) {
        // Freeing the algorithm releases its manifold, so stale contacts stop pushing.
        if (pair.m_algorithm) {
            // The dispatcher owns the memory, so the destructor runs by hand before the block is
            // returned. Clearing the pointer lets Bullet create a new algorithm if the pair is
            // allowed again.
            pair.m_algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
            pair.m_algorithm = nullptr;
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace Engine::detail
