// City buildings with day and night looks: windows glass by day, lit at night. The race's terrain
// picks one on the first frame.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "game/shared/game_types.h"

namespace Engine {
class Material;
}

namespace Korvane {

class CityBuilding final : public Engine::Behaviour {
    ENGINE_COMPONENT(CityBuilding)
public:
    std::shared_ptr<Engine::Material> dayLightMaterial;
    std::shared_ptr<Engine::Material> nightLightMaterial;

    // Every slot of the renderer takes the day or night material; other sceneries keep the scene's.
    void ApplyTerrain(TerrainType type);

    void Start() override;
};

struct MaterialPreset {
    std::shared_ptr<Engine::Material> dayLightMaterial;
    std::shared_ptr<Engine::Material> nightLightMaterial;
    // The renderer's material slot it replaces.
    int materialIndex = 0;
};

class CityBuildingMaterialReplacer final : public Engine::Behaviour {
    ENGINE_COMPONENT(CityBuildingMaterialReplacer)
public:
    std::vector<MaterialPreset> Presets;

    // Slots named by a preset take its day material on the day city and its night one anywhere else;
    // a later preset for the same slot wins.
    void ApplyTerrain(TerrainType type);

    void Start() override;
};

}  // namespace Korvane
