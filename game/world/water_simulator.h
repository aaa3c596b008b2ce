// A water surface that moves: a grid lifted by the same layered noise as the desert, whose noise offset
// drifts every physics step so the waves roll.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "game/world/mesh_data.h"
#include "game/world/noise_map.h"

namespace Engine {
class Material;
}

namespace Korvane {

class WaterSimulator final : public Engine::Behaviour {
    ENGINE_COMPONENT(WaterSimulator)
public:
    int mesh_width = 10;
    int mesh_height = 10;

    float scale = 25.0f;
    int octaves = 4;
    float persistance = 0.5f;
    float lacunarity = 2.0f;
    int seed = 123;
    Engine::Vector2 offset{0, 0};

    // Noise offset change per second.
    Engine::Vector2 noise_direction{0, 0};
    float noise_effect_scale = 1.0f;
    bool applyNoiseEffect = true;
    std::shared_ptr<Engine::Material> mesh_material;

    NoiseMap height_map;
    MeshData generated_mesh_data;

    // The highest a wave can reach above (or fall below) the rest height with these settings.
    float MaxWaveHeight() const;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void GenerateHeightMap();
    // Drawn through the object's own renderer, so the surface sits where the scenery puts it and the
    // renderer's culling and fog apply to it.
    void EnsureRenderer();
};

}  // namespace Korvane
