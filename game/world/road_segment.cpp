/*
 * Tells how long a piece is and which neighbour a moving point has reached, using the piece's
 * origin and its connection point, and switches its rails and two collision layers.
 */
#include "game/world/road_segment.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "game/shared/game_types.h"

namespace Korvane {

float RoadSegment::SegmentLength() const {
    const Engine::Transform* point = connectionPoint.Get();
    return point ? point->localPosition().z : 0.0f;
}

// The first rail answers for the whole set, because SetGuardRailsEnabled switches them together.
bool RoadSegment::GuardRailsEnabled() const {
    if (guardRails.empty()) return false;
    const Engine::GameObject* first = guardRails.front().Get();
    return first && first->activeInHierarchy();
}

void RoadSegment::SetGuardRailsEnabled(bool enabled) {
    for (auto& rail : guardRails)
        if (Engine::GameObject* go = rail.Get()) go->SetActive(enabled);
}

// With the origin at z 100 and the connection point at z 150, a point at 99 gives the previous
// piece, 150 still this one and 151 the next; the result is null where that neighbour is not
// linked.
RoadSegment* RoadSegment::CheckSegmentChange(Engine::Vector3 worldPoint) {
    if (worldPoint.z < transform()->position().z) return PreviousSegment();
    if (const Engine::Transform* point = connectionPoint.Get(); point && worldPoint.z > point->position().z)
        return NextSegment();
    return this;
}

void RoadSegment::IgnoreSurfaceCollisions() {
    for (int layer = 0; layer < 32; ++layer) Engine::Physics::IgnoreLayerCollision(kSurfaceLayer, layer);
}

void RoadSegment::KeepBarriersForThePlayer() {
    for (int layer = 0; layer < 32; ++layer)
        Engine::Physics::IgnoreLayerCollision(kRoadBarrierLayer, layer, layer != kPlayerCarLayer);
}

void RoadSegment::Awake() { SetGuardRailsEnabled(false); }

}  // namespace Korvane
