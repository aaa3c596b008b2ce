#include "game/world/environment_linear_prop.h"

#include "engine/core/transform.h"
#include "game/world/terrain_tile.h"

namespace Korvane {

std::vector<Engine::Vector3> LinearProp::GetPropPositions(const TerrainTile& tile) {
    const MeshData& data = tile.GetMeshData();
    std::vector<Engine::Vector3> positions;
    // Every row but the last. Tiles overlap by two rows, so one post per tile lands on its neighbour's:
    // the two coincide exactly and cannot be told apart.
    for (int row = 0; row + 1 < data.Length(); ++row)
        positions.push_back(tile.transform()->TransformPoint(data.GetLinearVert(lineIndex, row)));
    return positions;
}

}  // namespace Korvane
