// Dresses the roadside: props on every new desert tile, a particle effect on every new road segment,
// and a switch to another environment every few tiles.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "game/world/environment_road.h"

namespace Korvane {

class RoadSegment;
class TerrainTile;

class EnvironmentGenerator final : public Engine::Behaviour {
    ENGINE_COMPONENT(EnvironmentGenerator)
public:
    static EnvironmentGenerator* Instance() { return instance.Get(); }

    // Scene-set. The road asks environment 0 for its effect before any tile chose one, so keep at least one.
    std::vector<RoadEnvironment> roadEnvironments;
    // Tiles an environment lasts: x = min, y = max.
    Engine::Vector2 environmentLengthMinMax{3, 6};

    int currentRoadEnvironment = 0;
    // Tiles left before the next switch.
    int environmentChangeTrigger = 0;

    // Every new desert tile (the terrain generator calls it).
    void Generate(TerrainTile* tile);
    // Every appended road segment (the road generator calls it): attaches the current environment's effect.
    void Generate(RoadSegment* segment);

    void Awake() override;

private:
    void CheckEnvironmentSwitch();

    static inline Engine::Ref<EnvironmentGenerator> instance;
};

}  // namespace Korvane
