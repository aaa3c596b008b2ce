/*
 * Forwards the settings, sync and bookkeeping calls of the physics interface to the world and the
 * layer matrix. Layer calls touch only the matrix, and the world picks up the change at a later
 * sync.
 */
#include "engine/physics/physics.h"

#include "engine/core/assert.h"
#include "engine/physics/layer_matrix.h"
#include "engine/physics/physics_world.h"

namespace Engine {

using detail::LayerMatrix;
using detail::PhysicsWorld;

Vector3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }

void Physics::SetGravity(Vector3 g) { PhysicsWorld::Get().SetGravity(g); }

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    ENGINE_ASSERT(layerA >= 0 && layerA < 32 && layerB >= 0 && layerB < 32, "IgnoreLayerCollision: layers are 0..31");
    // Masking keeps the row index and the shift within 0..31 whatever the assert does.
    LayerMatrix::SetIgnore(layerA & 31, layerB & 31, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    ENGINE_ASSERT(layerA >= 0 && layerA < 32 && layerB >= 0 && layerB < 32, "GetIgnoreLayerCollision: layers are 0..31");
    return !LayerMatrix::Collide(layerA, layerB);
}

void Physics::ResetLayerMatrix() { LayerMatrix::Reset(); }

void Physics::SyncTransforms(int layerMask) { PhysicsWorld::Get().Sync(static_cast<unsigned>(layerMask)); }

PhysicsStats Physics::GetStats() { return PhysicsWorld::Get().Stats(); }

// Reads the collider list without syncing first. The false argument leaves triggers out, and the
// old contents of the output are dropped.
void Physics::CollidersOnLayers(int layerMask, std::vector<Collider*>& out) {
    out.clear();
    for (Collider* c : PhysicsWorld::Get().colliders())
        if (PhysicsWorld::QueryAccepts(c, layerMask, false)) out.push_back(c);
}

uint64_t Physics::WorldVersion() { return PhysicsWorld::Version(); }

}  // namespace Engine
