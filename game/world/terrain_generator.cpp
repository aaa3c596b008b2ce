/*
 * Keeps scenery around the car in one of two ways, chosen by the selected terrain type. The desert
 * is a queue of tiles shaped by noise: the oldest is destroyed and a new one is joined to the far
 * end. City and farm reuse a fixed row of blocks, moving a passed one forward by the length of the
 * whole row. InitializeTerrain picks the type and fills the desert queue, so it has to run before
 * UpdateSystem, which adds up the distance and replaces or moves at most one tile or block per
 * call.
 */
#include "game/world/terrain_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "game/shared/race_state.h"
#include "game/shared/static_data.h"
#include "game/vehicle/car_controller.h"
#include "game/world/environment_generator.h"
#include "game/world/mesh_data.h"
#include "game/world/terrain_tile.h"

namespace Korvane {
namespace {

// Columns this close to the centre stay flat: the road lies on them.
constexpr int kRoadBandFactor = 2;
constexpr float kRoadBandHeight = -0.01f;
constexpr float kMinScale = 0.001f;
// A city block moves once the car is this far past it (plus half the spacing).
constexpr float kCityBlockTrail = 40.0f;
constexpr float kFirstCityMoveExtra = 80.0f;
constexpr float kFarmMoveExtra = 20.0f;

void SetActiveIfPresent(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (auto* go = object.Get()) go->SetActive(active);
}

}  // namespace

void TerrainGenerator::Awake() { instance = this; }

void TerrainGenerator::InitializeTerrain() {
    tilesRecycled = 0;
    blocksMoved = 0;
    try {
        terrainType = StaticData::TerrainType;
        terrainName = ToString(terrainType);
        switch (terrainType) {
            case TerrainType::desert:
                // Distance counts from this object's own z, where the first tile begins: an object
                // at z -30 starts with 30 already travelled.
                localDistanceTraveled = -transform()->position().z;
                if (!EnvironmentGenerator::Instance())
                    Engine::Log::Error("TerrainGenerator: no EnvironmentGenerator in the race scene; the desert stays bare");
                tiles.clear();
                for (int i = 0; i < drawDistance; ++i) GenerateTile();
                SetActiveIfPresent(cityParent, false);
                SetActiveIfPresent(farmParent, false);
                break;
            case TerrainType::cityNight:
            case TerrainType::cityDay:
                SetActiveIfPresent(cityParent, true);
                break;
            case TerrainType::farm:
                SetActiveIfPresent(farmParent, true);
                break;
        }
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("Terrain init failed with error: ") + e.what());
    }
}

void TerrainGenerator::UpdateSystem(float amount) {
    localDistanceTraveled += amount;
    switch (terrainType) {
        case TerrainType::desert: {
            // Tiles are spaced in local units, so the object's z scale turns the step into the
            // metres that the car's progress is counted in.
            const float s = transform()->localScale().z;
            const float tileStep = s * static_cast<float>(meshLength - 2);
            // Waiting for two steps but taking off one keeps a passed tile behind the car. With a
            // step of 98 the first recycle comes at 196, the count drops to 98, and the next
            // follows 98 m later.
            if (localDistanceTraveled >= 2.0f * tileStep) {
                localDistanceTraveled -= tileStep;
                RemoveOldestTile();
                GenerateTile();
                ++tilesRecycled;
            }
            break;
        }
        case TerrainType::cityNight:
        case TerrainType::cityDay:
            UpdateCity();
            break;
        case TerrainType::farm:
            // The farm's distance is not wound back; the threshold climbs with steps instead. With
            // a patch offset of 100 the moves come at 120, 220 and 320.
            if (localDistanceTraveled >= farmPatchOffset * static_cast<float>(steps + 1) + kFarmMoveExtra) {
                ++steps;
                MoveFarmBlock();
            }
            break;
    }
}

// The order matters: the height map is made from the current offset, the offset then moves on for
// the next tile, and GenerateMeshData reads the map just stored.
void TerrainGenerator::GenerateTile() {
    height_map = Noise::GenerateNoiseMap(meshWidth, meshLength, seed, scale, octaves, persistance, lacunarity, offset);
    // The noise treats scale <= 0 as 0.001; the advance must agree or the next tile's offset turns infinite.
    const float usedScale = scale <= 0.0f ? kMinScale : scale;
    const float length = static_cast<float>(meshLength);
    // This comes to (length - 2) / scale, matching the length - 2 by which tiles are spaced below.
    // For length 100 and scale 20 it is 5 - 0.1 = 4.9, or 98 / 20.
    offset.y -= length / usedScale - length / usedScale / length * 2.0f;

    Engine::GameObject* go = Engine::GameObject::Create("Terrain Tile", gameObject()->scene());
    auto* tile = go->AddComponent<TerrainTile>();
    tile->Initialize(GenerateMeshData(), meshMaterial);

    Engine::Transform* t = go->transform();
    t->SetParent(transform(), false);
    t->SetLocalScale(Engine::Vector3::one());
    // The mesh spans length - 1 but tiles sit length - 2 apart, so neighbours overlap by one row
    // spacing and leave no gap. The first tile is centred half a length ahead, which puts its near
    // edge at about the object's origin.
    const TerrainTile* last = tiles.empty() ? nullptr : tiles.back().Get();
    if (last)
        t->SetLocalPosition(last->transform()->localPosition() + Engine::Vector3(0, 0, length - 2.0f));
    else
        t->SetLocalPosition({0, 0, static_cast<float>(meshLength / 2)});

    tiles.emplace_back(tile);
    // Comes last, when the tile already has its mesh, its place and its entry in the list.
    if (auto* environment = EnvironmentGenerator::Instance()) environment->Generate(tile);
}

MeshData TerrainGenerator::GenerateMeshData() const {
    const int w = meshWidth;
    const int l = meshLength;
    const int half = w / 2;
    MeshData data(w, l);
    for (int i = 0; i < l; ++i) {
        for (int j = 0; j < w; ++j) {
            const int n = j + i * w;
            // This factor widens the columns and raises the ground away from the road. With w = 21
            // the centre is column 10: columns 7 to 13 get 1 and stay flat, column 14 gets 2 and
            // lies at x = 8, column 15 gets 3 and lies at x = 15.
            const int c = std::max(std::abs(j - half) - kRoadBandFactor, 1);
            const float h = c < kRoadBandFactor
                                ? kRoadBandHeight
                                : height_map[static_cast<size_t>(j)][static_cast<size_t>(i)] *
                                      static_cast<float>(heightMultiplyer) * static_cast<float>(c);
            const float x = static_cast<float>(c * (j - half));
            // Row 0 is the far edge and z falls with i, centred on the tile's origin.
            const float z = static_cast<float>(l - 1) * 0.5f - static_cast<float>(i);
            data.vertices[static_cast<size_t>(n)] = {x, h, z};
            data.uvs[static_cast<size_t>(n)] = {x, z};
            // The last row and column only close the cells before them. Both triangles of a cell
            // wind the same way; swapping two indices would turn one to face down.
            if (j < w - 1 && i < l - 1) {
                data.AddTriangle(n, n + w + 1, n + w);
                data.AddTriangle(n + w + 1, n, n + 1);
            }
        }
    }
    return data;
}

void TerrainGenerator::RemoveOldestTile() {
    if (tiles.empty()) return;
    if (TerrainTile* oldest = tiles.front().Get()) oldest->Destroy();
    // The entry goes even if its tile is already gone, so the list keeps its length when
    // GenerateTile adds the next.
    tiles.erase(tiles.begin());
}

// Until a rearmost block is known, distance travelled triggers the move: with a patch offset of
// 200, the first comes at 280. MoveCityBlock then sets currentPatch, and from there the car's own
// position decides, at 200 / 2 + 40 = 140 m past that block's origin.
void TerrainGenerator::UpdateCity() {
    if (const Engine::GameObject* rearmost = currentPatch.Get()) {
        const CarController* car = RaceState::CurrentCar();
        if (!car) return;
        if (car->transform()->position().z - rearmost->transform()->position().z >= cityPatchOffset * 0.5f + kCityBlockTrail) {
            ++steps;
            MoveCityBlock();
        }
    } else if (localDistanceTraveled >= cityPatchOffset * static_cast<float>(steps + 1) + kFirstCityMoveExtra) {
        ++steps;
        MoveCityBlock();
    }
}

void TerrainGenerator::MoveCityBlock() {
    if (cityPatches.empty()) return;
    const int count = static_cast<int>(cityPatches.size());
    Engine::GameObject* block = currentPatch ? currentPatch.Get() : cityPatches[static_cast<size_t>(patchIndex)].Get();
    if (block) {
        Engine::Transform* t = block->transform();
        // Moving by the whole row keeps the spacing even: with three blocks at 0, 200 and 400, the
        // first goes to 600.
        t->SetLocalPosition(t->localPosition() + Engine::Vector3(0, 0, cityPatchOffset * static_cast<float>(count)));
        ++blocksMoved;
    }
    // Matters only while currentPatch is empty; otherwise the search below chooses the next block
    // to move.
    patchIndex = (patchIndex + 1) % count;

    Engine::GameObject* rearmost = nullptr;
    float rearmostZ = 0.0f;
    for (const auto& patch : cityPatches) {
        Engine::GameObject* go = patch.Get();
        if (!go) continue;
        const float z = go->transform()->position().z;
        // On equal z the later block wins.
        if (!rearmost || z <= rearmostZ) {
            rearmost = go;
            rearmostZ = z;
        }
    }
    currentPatch = rearmost;
}

// Blocks take turns in list order with no search by position, so the list has to run from the
// rearmost block forwards. An empty entry still uses up its turn.
void TerrainGenerator::MoveFarmBlock() {
    if (farmPatches.empty()) return;
    const int count = static_cast<int>(farmPatches.size());
    if (Engine::GameObject* block = farmPatches[static_cast<size_t>(patchIndex)].Get()) {
        Engine::Transform* t = block->transform();
        t->SetLocalPosition(t->localPosition() + Engine::Vector3(0, 0, farmPatchOffset * static_cast<float>(count)));
        ++blocksMoved;
    }
    patchIndex = (patchIndex + 1) % count;
}

}  // namespace Korvane
