/*
 * Picks how many copies a tile gets and a random roadside vertex for each, turned from tile space
 * into world space.
 */
#include "game/world/environment_random_prop.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "game/world/terrain_tile.h"

namespace Korvane {

std::vector<Engine::Vector3> RandomProp::GetPropPositions(const TerrainTile& tile) {
    // The cast drops the fraction: a draw of 1.7 gives 1 copy, and 0.6 gives none.
    const int count = static_cast<int>(Engine::Random::Global().Range(0.0f, spawnProbability));
    std::vector<Engine::Vector3> positions;
    positions.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        positions.push_back(tile.transform()->TransformPoint(tile.GetMeshData().GetRandomVert(distanceFromRoad)));
    return positions;
}

}  // namespace Korvane
