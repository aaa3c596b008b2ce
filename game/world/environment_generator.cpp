#include "game/world/environment_generator.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/render/particle_system.h"
#include "game/shared/object_pooler.h"
#include "game/world/road_segment.h"
#include "game/world/terrain_tile.h"

namespace Korvane {
namespace {

// Particles live one second longer than they need to cross the segment, so the stream never thins out.
constexpr float kExtraLifetime = 1.0f;

}  // namespace

void EnvironmentGenerator::Awake() { instance = this; }

void EnvironmentGenerator::Generate(TerrainTile* tile) {
    if (tile && !roadEnvironments.empty()) {
        CheckEnvironmentSwitch();
        roadEnvironments[static_cast<size_t>(currentRoadEnvironment)].PlaceProps(*tile);
    }
    --environmentChangeTrigger;
}

void EnvironmentGenerator::CheckEnvironmentSwitch() {
    if (environmentChangeTrigger > 0) return;
    Engine::Random& random = Engine::Random::Global();
    environmentChangeTrigger = static_cast<int>(random.Range(environmentLengthMinMax.x, environmentLengthMinMax.y));
    currentRoadEnvironment = random.Range(0, static_cast<int>(roadEnvironments.size()));
}

void EnvironmentGenerator::Generate(RoadSegment* segment) {
    if (!segment || roadEnvironments.empty()) return;
    RoadEnvironment& environment = roadEnvironments[static_cast<size_t>(currentRoadEnvironment)];
    environment.Initialize();
    ObjectPooler* pool = environment.ParticlesPool();
    if (!pool) return;
    Engine::GameObject* effect = pool->GetAvailableObject();
    if (!effect) return;

    // Placed at the far end facing -z: the particles stream back towards the car along the whole piece.
    const Engine::Transform* end = segment->ConnectionPoint();
    const Engine::Vector3 at = end ? end->position() : segment->transform()->position();
    effect->transform()->SetPositionAndRotation(at, Engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));

    // The road returns the effect by deactivating the system's own object, so it must sit on the root.
    auto* ps = effect->GetComponent<Engine::ParticleSystem>();
    if (!ps) {
        effect->SetActive(false);
        return;
    }
    if (ps->startSpeed > 0.0f) ps->startLifetime = segment->SegmentLength() / ps->startSpeed + kExtraLifetime;
    segment->SetAttachedPS(ps);
}

}  // namespace Korvane
