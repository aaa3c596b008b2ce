/*
 * Forwards the 2D physics calls to the single world: the gravity calls create it when absent,
 * whereas SyncTransforms then does nothing and GetStats returns zeros.
 */
#include "engine/physics2d/physics2d.h"

#include "engine/physics2d/physics2d_world.h"

namespace Engine {

using detail::Physics2DWorld;

Vector2 Physics2D::gravity() { return Physics2DWorld::Get().gravity(); }
void Physics2D::SetGravity(Vector2 gravity) { Physics2DWorld::Get().SetGravity(gravity); }
void Physics2D::SyncTransforms() {
    if (Physics2DWorld* world = Physics2DWorld::Instance()) world->Sync();
}
Physics2DStats Physics2D::GetStats() {
    Physics2DWorld* world = Physics2DWorld::Instance();
    return world ? world->Stats() : Physics2DStats{};
}

}  // namespace Engine
