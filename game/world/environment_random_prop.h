// Props scattered over random vertices of the tile, away from the road.
#pragma once

#include "game/world/environment_prop.h"

namespace Korvane {

class RandomProp : public EnvironmentProp {
public:
    // Copies per tile: the integer part of a random value in [0, spawnProbability].
    float spawnProbability = 2.0f;
    float distanceFromRoad = 1.0f;

    std::vector<Engine::Vector3> GetPropPositions(const TerrainTile& tile) override;
};

}  // namespace Korvane
