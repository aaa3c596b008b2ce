#include "game/world/terrain_generator.h"

#include "engine/core/transform.h"
#include "game/flow/static_data.h"

namespace Korvane {

void TerrainGenerator::Awake() { instance = this; }

void TerrainGenerator::InitializeTerrain() {
    terrainType = StaticData::TerrainType;
    // Desert tiles are laid from the generator's own position on.
    if (terrainType == TerrainType::desert) localDistanceTraveled = -transform()->position().z;
}

void TerrainGenerator::UpdateSystem(float amount) { localDistanceTraveled += amount; }

}  // namespace Korvane
