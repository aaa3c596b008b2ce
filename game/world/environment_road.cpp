#include "game/world/environment_road.h"

#include "engine/core/game_object.h"
#include "game/shared/object_pooler.h"

namespace Korvane {

RoadEnvironment::RoadEnvironment() = default;
RoadEnvironment::~RoadEnvironment() = default;
// Moving keeps the arrays' storage, so `props` stays valid.
RoadEnvironment::RoadEnvironment(RoadEnvironment&&) noexcept = default;
RoadEnvironment& RoadEnvironment::operator=(RoadEnvironment&&) noexcept = default;

RoadEnvironment::RoadEnvironment(const RoadEnvironment& other)
    : environmentName(other.environmentName),
      particleSistem(other.particleSistem),
      randomProps(other.randomProps),
      groupProps(other.groupProps),
      linearProps(other.linearProps) {}

RoadEnvironment& RoadEnvironment::operator=(const RoadEnvironment& other) {
    if (this == &other) return *this;
    environmentName = other.environmentName;
    particleSistem = other.particleSistem;
    randomProps = other.randomProps;
    groupProps = other.groupProps;
    linearProps = other.linearProps;
    ResetRuntime();
    return *this;
}

void RoadEnvironment::ResetRuntime() {
    initialized = false;
    particlesPool.reset();
    props.clear();
}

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
