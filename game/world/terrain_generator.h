// The ground beside the road: endless noise tiles in the desert, moving blocks in the city and on the farm.
// The race controller brings it up and hands it the car's progress.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "game/shared/game_types.h"
#include "game/world/noise_map.h"
#include "game/world/terrain_tile.h"

namespace Engine {
class GameObject;
class Material;
}

namespace Korvane {

class TerrainGenerator final : public Engine::Behaviour {
    ENGINE_COMPONENT(TerrainGenerator)
public:
    static TerrainGenerator* Instance() { return instance.Get(); }

    // Scene-set; replaced by the selected road's terrain at initialisation.
    TerrainType terrainType = TerrainType::desert;

    // Desert tiles.
    int meshWidth = 10;
    int meshLength = 10;
    int drawDistance = 10;
    int heightMultiplyer = 1;
    std::shared_ptr<Engine::Material> meshMaterial;

    // Noise; offset.y advances with every tile.
    float scale = 25.0f;
    int octaves = 4;
    float persistance = 0.5f;
    float lacunarity = 2.0f;
    int seed = 123;
    Engine::Vector2 offset{0, 0};

    // City and farm blocks, spaced along z.
    float cityPatchOffset = 20.0f;
    float farmPatchOffset = 100.0f;
    Engine::Ref<Engine::GameObject> cityParent;
    Engine::Ref<Engine::GameObject> farmParent;
    std::vector<Engine::Ref<Engine::GameObject>> cityPatches;
    std::vector<Engine::Ref<Engine::GameObject>> farmPatches;

    // Once per race, after the traffic spawner and before the road.
    void InitializeTerrain();
    // Every physics step: the metres the car covered since the last one.
    void UpdateSystem(float amount);

    float LocalDistanceTraveled() const { return localDistanceTraveled; }
    const std::vector<Engine::Ref<TerrainTile>>& Tiles() const { return tiles; }
    int Steps() const { return steps; }
    // The rearmost city block once one has moved.
    Engine::GameObject* CurrentPatch() const { return currentPatch.Get(); }

    // For the run report; reset when a terrain initialises.
    static int TilesRecycled() { return tilesRecycled; }
    static int BlocksMoved() { return blocksMoved; }
    // The terrain the last race initialised with ("desert", "cityNight", ...); empty before any.
    static std::string_view TerrainName() { return terrainName; }

    void Awake() override;

private:
    void GenerateTile();
    MeshData GenerateMeshData() const;
    void RemoveOldestTile();
    void UpdateCity();
    void MoveCityBlock();
    void MoveFarmBlock();

    static inline Engine::Ref<TerrainGenerator> instance;
    static inline int tilesRecycled = 0;
    static inline int blocksMoved = 0;
    static inline std::string_view terrainName;

    NoiseMap height_map;
    std::vector<Engine::Ref<TerrainTile>> tiles;
    float localDistanceTraveled = 0.0f;
    int steps = 0;
    Engine::Ref<Engine::GameObject> currentPatch;
    int patchIndex = 0;
};

}  // namespace Korvane
