// A line of props along the road: one per tile row, in a fixed column.
#pragma once

#include "game/world/environment_prop.h"

namespace Korvane {

class LinearProp : public EnvironmentProp {
public:
    // Column counted from the centre column; negative is left of the road.
    int lineIndex = 3;

    std::vector<Engine::Vector3> GetPropPositions(const TerrainTile& tile) override;
};

}  // namespace Korvane
