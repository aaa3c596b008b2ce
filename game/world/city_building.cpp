/*
 * Dresses buildings for the race's terrain, either with one material for the whole renderer or
 * slot by slot from presets. Both components take the terrain type from the TerrainGenerator in
 * Start; without a generator the scene's materials stay.
 */
#include "game/world/city_building.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "game/world/terrain_generator.h"

namespace Korvane {

void CityBuilding::ApplyTerrain(TerrainType type) {
    if (type != TerrainType::cityNight && type != TerrainType::cityDay) return;
    auto* renderer = GetComponent<Engine::MeshRenderer>();
    if (!renderer) return;
    const auto& chosen = type == TerrainType::cityNight ? nightLightMaterial : dayLightMaterial;
    for (auto& slot : renderer->materials) slot = chosen;
}

void CityBuilding::Start() {
    if (TerrainGenerator* terrain = TerrainGenerator::Instance()) ApplyTerrain(terrain->terrainType);
}

void CityBuildingMaterialReplacer::ApplyTerrain(TerrainType type) {
    auto* renderer = GetComponent<Engine::MeshRenderer>();
    if (!renderer) return;
    // Works on a copy of the list and puts it back whole, so slots that no preset names keep their
    // material.
    std::vector<std::shared_ptr<Engine::Material>> materials = renderer->materials;
    // Only existing slots are visited, so a preset with a negative or too large index has no
    // effect.
    for (size_t i = 0; i < materials.size(); ++i)
        for (const MaterialPreset& preset : Presets)
            if (preset.materialIndex == static_cast<int>(i))
                materials[i] = type == TerrainType::cityDay ? preset.dayLightMaterial : preset.nightLightMaterial;
    renderer->materials = std::move(materials);
}

void CityBuildingMaterialReplacer::Start() {
    if (TerrainGenerator* terrain = TerrainGenerator::Instance()) ApplyTerrain(terrain->terrainType);
}

}  // namespace Korvane
