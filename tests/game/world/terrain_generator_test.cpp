// The terrain generator: desert tiles from noise and their recycling, city blocks that leapfrog the car,
// farm blocks that move on a distance schedule, and which block parents each terrain shows.
#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "game/flow/gameplay_controller.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_stats.h"
#include "game/world/environment_generator.h"
#include "game/world/terrain_generator.h"
#include "tests/game/world/terrain_test_support.h"
#include "game/shared/static_data.h"

namespace Korvane::WorldTest {
namespace {

class TerrainGeneratorTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Engine::GameObject::Create("EnvironmentGenerator")->AddComponent<EnvironmentGenerator>();
        terrain = Engine::GameObject::Create("TerrainGenerator")->AddComponent<TerrainGenerator>();
    }

    // A parent at z `parentZ` with `count` empty blocks `spacing` apart.
    std::vector<Engine::Ref<Engine::GameObject>> MakeBlocks(Engine::Ref<Engine::GameObject>& parentSlot, int count, float spacing,
                                                            float parentZ) {
        Engine::GameObject* parent = Engine::GameObject::Create("Blocks");
        parent->transform()->SetPosition({0, 0, parentZ});
        parent->SetActive(false);
        parentSlot = parent;
        std::vector<Engine::Ref<Engine::GameObject>> blocks;
        for (int i = 0; i < count; ++i) {
            Engine::GameObject* block = Engine::GameObject::Create("Block");
            block->transform()->SetParent(parent->transform(), false);
            block->transform()->SetLocalPosition({0, 0, spacing * static_cast<float>(i)});
            blocks.emplace_back(block);
        }
        return blocks;
    }

    static Engine::Vector3 WorldVertex(const TerrainTile* tile, int column, int row) {
        return tile->transform()->TransformPoint(tile->GetMeshData().Vertex(column, row));
    }

    TerrainGenerator* terrain = nullptr;
};

TEST_F(TerrainGeneratorTest, ADesertTileSpreadsItsOuterColumnsAndKeepsTheRoadBandFlat) {
    terrain->InitializeTerrain();
    ASSERT_EQ(terrain->Tiles().size(), 10u);
    const MeshData& data = terrain->Tiles().front()->GetMeshData();
    const float expectedX[] = {-15, -8, -3, -2, -1, 0, 1, 2, 3, 8};
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 10; ++column) {
            const Engine::Vector3 v = data.Vertex(column, row);
            EXPECT_EQ(v.x, expectedX[column]);
            EXPECT_EQ(v.z, 4.5f - static_cast<float>(row));
            EXPECT_EQ(data.uvs[static_cast<size_t>(column + row * 10)], Engine::Vector2(v.x, v.z));
            const bool raised = column == 0 || column == 1 || column == 9;
            if (!raised) {
                EXPECT_EQ(v.y, -0.01f) << column << "," << row;
            }
        }
    }
    // Only the raised columns follow the noise.
    int hilly = 0;
    for (int row = 0; row < 10; ++row) hilly += std::abs(data.Vertex(0, row).y) > 1e-3f;
    EXPECT_GT(hilly, 0);
    EXPECT_EQ(data.triangle_index, static_cast<int>(data.triangles.size()));
}

TEST_F(TerrainGeneratorTest, TilesAreLaidEveryLengthMinusTwoFromHalfALength) {
    terrain->transform()->SetPosition({0, 0, -20});
    terrain->InitializeTerrain();
    EXPECT_EQ(terrain->LocalDistanceTraveled(), 20.0f);
    const auto& tiles = terrain->Tiles();
    for (size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(tiles[i]->transform()->localPosition(), Engine::Vector3(0, 0, 5.0f + 8.0f * static_cast<float>(i)));
        EXPECT_EQ(tiles[i]->transform()->parent(), terrain->transform());
        EXPECT_EQ(tiles[i]->gameObject()->name(), "Terrain Tile");
    }
}

struct SharedRowsCase {
    float scale;
    int heightMultiplyer;
    Engine::Vector3 generatorScale;
};

void PrintTo(const SharedRowsCase& c, std::ostream* out) {
    *out << "scale " << c.scale << ", height x" << c.heightMultiplyer << ", generator z scale " << c.generatorScale.z;
}

class SharedRowsTest : public TerrainGeneratorTest, public ::testing::WithParamInterface<SharedRowsCase> {};

// The two far rows of a tile lie exactly on the two near rows of the next one, heights included.
TEST_P(SharedRowsTest, ConsecutiveTilesMatchOnTheirTwoSharedRows) {
    terrain->scale = GetParam().scale;
    terrain->heightMultiplyer = GetParam().heightMultiplyer;
    terrain->transform()->SetLocalScale(GetParam().generatorScale);
    terrain->InitializeTerrain();
    // Recycling keeps the chain going: check tiles made later too.
    for (int i = 0; i < 200; ++i) terrain->UpdateSystem(1.0f);
    const auto& tiles = terrain->Tiles();
    ASSERT_GE(tiles.size(), 2u);
    for (size_t t = 0; t + 1 < tiles.size(); ++t) {
        for (int shared = 0; shared < 2; ++shared) {
            for (int column = 0; column < 10; ++column) {
                const Engine::Vector3 near = WorldVertex(tiles[t].Get(), column, shared);
                const Engine::Vector3 far = WorldVertex(tiles[t + 1].Get(), column, 8 + shared);
                EXPECT_NEAR(far.x, near.x, 1e-4f);
                EXPECT_NEAR(far.y, near.y, 1e-3f) << "tile " << t << " column " << column << " row " << shared;
                EXPECT_NEAR(far.z, near.z, 1e-3f);
                EXPECT_TRUE(std::isfinite(far.y));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, SharedRowsTest,
                         ::testing::Values(SharedRowsCase{25, 1, {1, 1, 1}}, SharedRowsCase{7.5f, 3, {5, 1.5f, 5}},
                                           SharedRowsCase{60, 2, {2, 1, 3}}));

// The noise samples a scale of 0 or below as 0.001; the tiles must advance with the same floor.
TEST_F(TerrainGeneratorTest, ScaleAtOrBelowZeroStillGivesFiniteHills) {
    for (float scale : {0.0f, -10.0f}) {
        terrain->scale = scale;
        // Whole-number offsets would put every sample of so fine a scale on the noise lattice, where it is flat.
        terrain->offset = {0.37f, 0.61f};
        terrain->InitializeTerrain();
        float highest = 0;
        for (const auto& tile : terrain->Tiles())
            for (const Engine::Vector3& v : tile->GetMeshData().vertices) {
                ASSERT_TRUE(std::isfinite(v.y)) << "scale " << scale;
                highest = std::max(highest, std::abs(v.y));
            }
        EXPECT_GT(highest, 0.1f);
        EXPECT_TRUE(std::isfinite(terrain->offset.y));
    }
}

TEST_F(TerrainGeneratorTest, RecyclesTheOldestTileOncePerStepAfterTwoTileSteps) {
    for (float s : {1.0f, 2.0f}) {
        terrain->transform()->SetLocalScale({1, 1, s});
        terrain->InitializeTerrain();
        EXPECT_EQ(TerrainGenerator::TilesRecycled(), 0);
        const float step = 8.0f * s;
        Engine::Ref<TerrainTile> oldest = terrain->Tiles().front();
        terrain->UpdateSystem(2.0f * step - 0.5f);
        EXPECT_EQ(TerrainGenerator::TilesRecycled(), 0);
        terrain->UpdateSystem(0.5f);
        EXPECT_EQ(TerrainGenerator::TilesRecycled(), 1);
        EXPECT_EQ(terrain->Tiles().size(), 10u);
        EXPECT_FALSE(terrain->Tiles().front() == oldest.Get());
        EXPECT_FLOAT_EQ(terrain->LocalDistanceTraveled(), step);

        // A huge step still recycles one tile; the rest follow on the next steps.
        terrain->UpdateSystem(10.0f * step);
        EXPECT_EQ(TerrainGenerator::TilesRecycled(), 2);
        terrain->UpdateSystem(0.0f);
        EXPECT_EQ(TerrainGenerator::TilesRecycled(), 3);
        EndFrame();
        EXPECT_FALSE(oldest);
        for (const auto& tile : terrain->Tiles()) tile->Destroy();
        EndFrame();
    }
}

TEST_F(TerrainGeneratorTest, EachTerrainShowsOnlyItsOwnBlocks) {
    struct Case {
        TerrainType type;
        bool city, farm;
    };
    for (const Case& c : {Case{TerrainType::cityDay, true, false}, Case{TerrainType::cityNight, true, false},
                          Case{TerrainType::farm, false, true}, Case{TerrainType::desert, false, false}}) {
        StaticData::TerrainType = c.type;
        MakeBlocks(terrain->cityParent, 1, 20, 0);
        MakeBlocks(terrain->farmParent, 1, 100, 0);
        terrain->cityParent->SetActive(!c.city);
        terrain->farmParent->SetActive(!c.farm);
        const bool cityBefore = terrain->cityParent->activeSelf(), farmBefore = terrain->farmParent->activeSelf();
        terrain->InitializeTerrain();
        EXPECT_EQ(terrain->terrainType, c.type);
        EXPECT_EQ(TerrainGenerator::TerrainName(), ToString(c.type));
        // A desert hides both; a city or a farm shows its own and leaves the other as the scene had it.
        EXPECT_EQ(terrain->cityParent->activeSelf(), c.type == TerrainType::desert ? false : (c.city ? true : cityBefore));
        EXPECT_EQ(terrain->farmParent->activeSelf(), c.type == TerrainType::desert ? false : (c.farm ? true : farmBefore));
        EXPECT_EQ(terrain->Tiles().empty(), c.type != TerrainType::desert);
    }
}

TEST_F(TerrainGeneratorTest, FarmBlocksMoveAt120ThenEvery100Metres) {
    StaticData::TerrainType = TerrainType::farm;
    terrain->farmPatches = MakeBlocks(terrain->farmParent, 4, 100, -10);
    terrain->InitializeTerrain();
    std::vector<int> moves;
    for (int metre = 1; metre <= 560; ++metre) {
        const int before = TerrainGenerator::BlocksMoved();
        terrain->UpdateSystem(1.0f);
        if (TerrainGenerator::BlocksMoved() != before) moves.push_back(metre);
    }
    EXPECT_EQ(moves, (std::vector<int>{120, 220, 320, 420, 520}));
    // Blocks go in turn, each 4 x 100 m ahead; the fifth move takes the first block again.
    const float expected[] = {800, 500, 600, 700};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(terrain->farmPatches[i]->transform()->localPosition().z, expected[i]) << i;
    EXPECT_EQ(terrain->Steps(), 5);
}

class CityBlocksTest : public TerrainGeneratorTest {
protected:
    void SetUp() override {
        TerrainGeneratorTest::SetUp();
        StaticData::TerrainType = TerrainType::cityDay;
        Engine::GameObject* carObject = Engine::GameObject::Create("Player Car");
        carObject->AddComponent<CarStats>();
        car = carObject->AddComponent<CarController>();
        Engine::GameObject::Create("GameplayController")->AddComponent<GameplayController>();
    }

    // Starts the race (which initialises the terrain), then drives the car a metre per step from z 0,
    // returning the metres at which a block moved.
    std::vector<int> Drive(int metres) {
        EndFrame();
        std::vector<int> moves;
        for (int metre = 1; metre <= metres; ++metre) {
            car->transform()->SetPosition({1.8f, 0, static_cast<float>(metre)});
            const int before = TerrainGenerator::BlocksMoved();
            terrain->UpdateSystem(1.0f);
            if (TerrainGenerator::BlocksMoved() != before) moves.push_back(metre);
        }
        return moves;
    }

    CarController* car = nullptr;
};

// Five blocks 20 m apart starting 50 m ahead: the first moves after 20 + 80 m, then each time the car is
// 20 / 2 + 40 m past the rearmost block; every move is 5 x 20 m.
TEST_F(CityBlocksTest, TheFirstBlockMovesAt100MetresThenWhenTheCarIs50MetresPastTheRearmost) {
    terrain->cityPatches = MakeBlocks(terrain->cityParent, 5, 20, 50);
    EXPECT_EQ(Drive(200), (std::vector<int>{100, 120, 140, 160, 180, 200}));
    std::vector<float> z;
    for (const auto& block : terrain->cityPatches) z.push_back(block->transform()->position().z);
    EXPECT_EQ(z, (std::vector<float>{250, 170, 190, 210, 230}));
    EXPECT_EQ(terrain->CurrentPatch(), terrain->cityPatches[1].Get());
}

// Blocks left far behind catch up one move per step, not all at once.
TEST_F(CityBlocksTest, BlocksFarBehindCatchUpOneMovePerStep) {
    terrain->cityPatches = MakeBlocks(terrain->cityParent, 5, 20, 0);
    EXPECT_EQ(Drive(112), (std::vector<int>{100, 101, 102, 110}));
}

TEST_F(CityBlocksTest, OnEqualPositionsTheLaterBlockBecomesTheRearmost) {
    terrain->cityPatches = MakeBlocks(terrain->cityParent, 3, 0, 50);
    Drive(100);
    EXPECT_EQ(terrain->CurrentPatch(), terrain->cityPatches[2].Get());
}

}  // namespace
}  // namespace Korvane::WorldTest
