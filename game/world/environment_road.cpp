#include "game/world/environment_road.h"

#include "engine/core/game_object.h"
#include "game/shared/object_pooler.h"

namespace Korvane {

RoadEnvironment::RoadEnvironment() = default;
RoadEnvironment::~RoadEnvironment() = default;
// Moving keeps the arrays' storage, so `props` stays valid.
RoadEnvironment::RoadEnvironment(RoadEnvironment&&) noexcept = default;
RoadEnvironment& RoadEnvironment::operator=(RoadEnvironment&&) noexcept = default;

// Out of line, like the moves: the pool's type is complete only here.
RoadEnvironment::RoadEnvironment(const RoadEnvironment&) = default;
RoadEnvironment& RoadEnvironment::operator=(const RoadEnvironment&) = default;

void RoadEnvironment::Initialize() {
    if (initialized) return;
    initialized = true;
    if (const Engine::GameObject* effect = particleSistem.Get()) particlesPool = std::make_unique<ObjectPooler>(effect);
    props.clear();
    for (auto& p : randomProps) props.push_back(&p);
    for (auto& p : groupProps) props.push_back(&p);
    for (auto& p : linearProps) props.push_back(&p);
}

void RoadEnvironment::PlaceProps(TerrainTile& tile) {
    Initialize();
    for (EnvironmentProp* prop : props) prop->PlaceOn(tile);
}

}  // namespace Korvane
