// A cluster of props around one random vertex, filled out with supporting templates.
#pragma once

#include <string>
#include <vector>

#include "game/world/environment_prop.h"

namespace Korvane {

class GroupProp : public EnvironmentProp {
public:
    // No group when the integer part of a random value in [0, spawnProbability] is 0.
    float spawnProbability = 2.0f;
    int groupMinSize = 4;
    int groupMaxSize = 10;
    float distanceFromRoad = 1.0f;
    // Names inside "Environment Props/"; one copy of each joins the pool on first use.
    std::vector<std::string> supportingTemplates;

    void Initialize() override;
    std::vector<Engine::Vector3> GetPropPositions(const TerrainTile& tile) override;
};

}  // namespace Korvane
