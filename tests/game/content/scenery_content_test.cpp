// The scenery templates and the race scene's scenery as the designer data builds them: every template the
// environments name exists, blocks stay off the road and inside their own stretch, and a long drive keeps
// the pools bounded without errors.
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/content/assets_folder.h"
#include "game/content/scenery_content.h"
#include "game/content/scenery_parts.h"
#include "game/shared/object_pooler.h"
#include "game/world/city_building.h"
#include "game/world/environment_generator.h"
#include "game/world/offset_scroller.h"
#include "game/world/water_simulator.h"
#include "game/world/terrain_generator.h"
#include "tests/game/world/terrain_test_support.h"
#include "game/shared/static_data.h"

namespace Korvane::WorldTest {
namespace {

using Scenery::Json;

class SceneryContentTest : public WorldFixture {
protected:
    // The base fixture is set up first and the templates are built on top of it, so every test can
    // load them at once.
    void SetUp() override {
        WorldFixture::SetUp();
        BuildSceneryContent();
    }

    // Names are relative to kEnvironmentPropsFolder, so "Farm" returns the farm block templates.
    static std::vector<Engine::GameObject*> Folder(const std::string& name) {
        return Engine::Resources::LoadAll(std::string(kEnvironmentPropsFolder) + name);
    }

    // Every vertex of every mesh under `root`, in the root's space.
    static std::vector<Engine::Vector3> Vertices(const Engine::GameObject* root) {
        std::vector<Engine::Vector3> out;
        // TransformPoint gives the root's space only while the root stands unmoved at the origin,
        // as templates do. A mesh is expected on each filter.
        for (auto* filter : root->GetComponentsInChildren<Engine::MeshFilter>(true))
            for (const auto& v : filter->mesh->vertices) out.push_back(filter->transform()->TransformPoint(v));
        return out;
    }

    // One emissive material anywhere below the root is enough; empty material slots are skipped.
    static bool AnyGlows(const Engine::GameObject* root) {
        for (auto* renderer : root->GetComponentsInChildren<Engine::MeshRenderer>(true))
            for (const auto& m : renderer->materials)
                if (m && m->shader == Engine::ShaderKind::Emissive) return true;
        return false;
    }

    // Loads a race-like scene with only the scenery in it, for `terrain`.
    static void LoadScenery(TerrainType terrain) {
        // Has to be set before the scene loads: AddSceneryToGameScene receives only the scene, so
        // the choice of terrain reaches it through this global.
        StaticData::TerrainType = terrain;
        Engine::SceneManager::RegisterScene(1, "Scenery", [](Engine::Scene& scene) { AddSceneryToGameScene(scene); });
        Engine::SceneManager::LoadScene(1);
    }
};

TEST_F(SceneryContentTest, BuildsEveryFamilyWithoutErrors) {
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(Engine::Log::Errors().empty()) << Engine::Log::Errors().front();
    // The desert has a lower limit and can gain props freely; the block families below have exact
    // counts.
    EXPECT_GE(Folder("Desert").size(), 10u);
    EXPECT_EQ(Folder("City Day").size(), 5u);
    EXPECT_EQ(Folder("City Night").size(), 5u);
    EXPECT_EQ(Folder("Farm").size(), 4u);
    const auto effects = Folder("Effects");
    // Without this an empty folder would let the loop below pass with nothing checked.
    ASSERT_FALSE(effects.empty());
    for (auto* effect : effects) EXPECT_TRUE(effect->GetComponent<Engine::ParticleSystem>()) << effect->name();
    EXPECT_TRUE(Engine::Resources::Exists("Environment Props/Effects/Dust"));
}

TEST_F(SceneryContentTest, EveryMeshIsWellFormed) {
    for (const char* folder : {"Desert", "City Day", "City Night", "Farm"}) {
        for (auto* templ : Folder(folder)) {
            for (auto* filter : templ->GetComponentsInChildren<Engine::MeshFilter>(true)) {
                const Engine::Mesh& mesh = *filter->mesh;
                ASSERT_FALSE(mesh.vertices.empty()) << templ->name();
                EXPECT_EQ(mesh.triangles.size() % 3, 0u);
                EXPECT_EQ(mesh.normals.size(), mesh.vertices.size());
                // A negative index becomes a huge value in the cast, so this one comparison
                // catches both ends of the range.
                for (int index : mesh.triangles) ASSERT_LT(static_cast<size_t>(index), mesh.vertices.size()) << templ->name();
                EXPECT_TRUE(filter->GetComponent<Engine::MeshRenderer>()->material()) << templ->name();
            }
        }
    }
}

TEST_F(SceneryContentTest, CityWindowsGlowOnlyOnTheNightRoadAndEveryFarmBlockHasRunningWater) {
    for (const char* folder : {"City Day", "City Night"}) {
        // Counted so that a folder without any windows fails instead of passing an empty loop.
        int windows = 0;
        for (auto* block : Folder(folder))
            for (auto* building : block->GetComponentsInChildren<CityBuilding>(true)) {
                ++windows;
                // Blocks of both folders carry both materials, whichever one they show. This stops
                // the test before the next lines dereference a missing one.
                ASSERT_TRUE(building->dayLightMaterial && building->nightLightMaterial) << folder;
                EXPECT_EQ(building->nightLightMaterial->shader, Engine::ShaderKind::Emissive) << folder;
                EXPECT_NE(building->dayLightMaterial->shader, Engine::ShaderKind::Emissive) << folder;
            }
        EXPECT_GT(windows, 0) << folder;
    }
    for (auto* block : Folder("Farm")) {
        auto waters = block->GetComponentsInChildren<WaterSimulator>(true);
        // Exactly one, because the checks below look only at the first.
        ASSERT_EQ(waters.size(), 1u) << block->name();
        EXPECT_TRUE(waters[0]->applyNoiseEffect);
        EXPECT_GT(waters[0]->MaxWaveHeight(), 0.0f);
        ASSERT_TRUE(waters[0]->mesh_material) << block->name();
        // The scroller must sit on the same object as the water.
        auto* scroller = waters[0]->GetComponent<OffsetScroller>();
        ASSERT_TRUE(scroller) << block->name();
        // Either direction of flow is fine; only standing still is wrong.
        EXPECT_NE(scroller->scrollSpeed, 0.0f);
    }
}

struct BlockCase {
    const char* folder;
    // The stretch of road one block covers. ScenerySceneTest expects blocks of the same family to
    // be spaced by this distance.
    float length;
    float keepClear;  // half-width of the road and its shoulders, from the centre line, up to lorry height
    bool glows;
};

// GoogleTest finds this by argument lookup in the type's own namespace and prints the folder name
// for a case instead of its raw bytes.
void PrintTo(const BlockCase& c, std::ostream* out) { *out << c.folder; }

// Uses WithParamInterface because the fixture is already a test class; TestWithParam would bring
// in a second Test base.
class BlockTest : public SceneryContentTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockTest, BlocksStayOffTheRoadAndWithinTheirStretch) {
    const BlockCase c = GetParam();
    for (auto* block : Folder(c.folder)) {
        const auto vertices = Vertices(block);
        ASSERT_FALSE(vertices.empty());
        for (const auto& v : vertices) {
            // Street lamps may overhang the road high above the traffic.
            if (v.y < 5.0f) {
                // Applies to both sides of the centre line. In a city block a vertex at x = -12.5
                // fails below a height of 5, since 12.5 is less than 13, but is allowed from 5
                // upwards.
                ASSERT_GE(std::abs(v.x), c.keepClear) << block->name() << " reaches onto the road";
            }
            // Trees and roofs may overhang a little; whole buildings may not.
            ASSERT_GE(v.z, -3.0f) << block->name();
            // With the margin of 3 at each end, a 20-long city block may reach from z = -3 to z =
            // 23.
            ASSERT_LE(v.z, c.length + 3.0f) << block->name();
        }
        // Compared in both directions: night blocks must have something that glows, and day and
        // farm blocks nothing.
        EXPECT_EQ(AnyGlows(block), c.glows) << block->name();
    }
}

// The two city rows share their measurements and differ only in the glow.
INSTANTIATE_TEST_SUITE_P(Blocks, BlockTest,
                         ::testing::Values(BlockCase{"City Day", 20, 13, false}, BlockCase{"City Night", 20, 13, true},
                                           BlockCase{"Farm", 100, 11.9f, false}));

TEST_F(SceneryContentTest, DesertEnvironmentsUseEveryKindAndOnlyTemplatesThatExist) {
    Json data;
    ASSERT_TRUE(LoadAssetJson("environments.json", data));
    for (TerrainType terrain : {TerrainType::desert, TerrainType::cityNight, TerrainType::farm, TerrainType::cityDay}) {
        // The same data is read once for each terrain, and each must give at least one
        // environment.
        const Scenery::EnvironmentSet set = Scenery::LoadEnvironments(data, terrain);
        ASSERT_FALSE(set.environments.empty());
        for (const RoadEnvironment& environment : set.environments) {
            // The data names templates relative to the props folder, as in "Desert/Saguaro", so
            // the prefix is added before the lookup.
            for (const auto& p : environment.randomProps) EXPECT_TRUE(Engine::Resources::Exists(kEnvironmentPropsFolder + p.templateName)) << p.templateName;
            for (const auto& p : environment.linearProps) EXPECT_TRUE(Engine::Resources::Exists(kEnvironmentPropsFolder + p.templateName)) << p.templateName;
            for (const auto& p : environment.groupProps) {
                EXPECT_TRUE(Engine::Resources::Exists(kEnvironmentPropsFolder + p.templateName)) << p.templateName;
                // A group also names the smaller templates placed with its main one, and a wrong
                // name there needs finding as well.
                for (const auto& name : p.supportingTemplates) EXPECT_TRUE(Engine::Resources::Exists(kEnvironmentPropsFolder + name)) << name;
            }
        }
        // Only the desert must fill every kind of prop; the other terrains may leave lists empty.
        if (terrain == TerrainType::desert) {
            ASSERT_GE(set.environments.size(), 3u);
            for (const RoadEnvironment& environment : set.environments) {
                EXPECT_FALSE(environment.randomProps.empty()) << environment.environmentName;
                EXPECT_FALSE(environment.groupProps.empty()) << environment.environmentName;
                EXPECT_FALSE(environment.linearProps.empty()) << environment.environmentName;
                EXPECT_TRUE(environment.particleSistem) << environment.environmentName;
            }
            // Pins the exact range, so a deliberate change to the desert's lengths has to be made
            // here too.
            EXPECT_EQ(set.lengthMinMax, Engine::Vector2(3, 6));
        }
    }
    // Reading the shipped data must not log anything for any of the four terrains.
    EXPECT_TRUE(Engine::Log::Errors().empty()) << Engine::Log::Errors().front();
}

TEST_F(SceneryContentTest, AMisspeltKeyIsNamedInTheLog) {
    // The key "spawnProbabilty" is misspelt on purpose and has to stay that way.
    const Json data = Json::parse(R"({"terrains": {"desert": [{"environmentName": "Typo",
        "randomProps": [{"templateName": "Desert/Saguaro", "spawnProbabilty": 3}]}]}})");
    const Scenery::EnvironmentSet set = Scenery::LoadEnvironments(data, TerrainType::desert);
    // The unknown key costs an error entry, but the environment is still loaded.
    ASSERT_EQ(set.environments.size(), 1u);
    ASSERT_EQ(Engine::Log::Errors().size(), 1u);
    EXPECT_NE(Engine::Log::Errors().front().find("spawnProbabilty"), std::string::npos);
}

TEST_F(SceneryContentTest, ATerrainWithoutEnvironmentsStillGetsOneForTheRoad) {
    // An empty object has no terrains at all. The loader logs one error and still returns one
    // environment, so callers can count on the list not being empty.
    const Scenery::EnvironmentSet set = Scenery::LoadEnvironments(Json::object(), TerrainType::farm);
    EXPECT_EQ(set.environments.size(), 1u);
    EXPECT_EQ(Engine::Log::Errors().size(), 1u);
}

struct SceneCase {
    TerrainType terrain;
    // How many blocks of each kind the scene must hold; 0 means the terrain doesn't show that
    // kind.
    size_t cityBlocks, farmBlocks;
};

// Names the terrain in the test output.
void PrintTo(const SceneCase& c, std::ostream* out) { *out << ToString(c.terrain); }

class ScenerySceneTest : public SceneryContentTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(ScenerySceneTest, TheRaceSceneGetsTheBlocksItsTerrainShows) {
    const SceneCase c = GetParam();
    // The scene is only built at this point; the terrain is started further down, so the state
    // between the two can be checked.
    LoadScenery(c.terrain);
    TerrainGenerator* terrain = TerrainGenerator::Instance();
    ASSERT_TRUE(terrain);
    ASSERT_TRUE(EnvironmentGenerator::Instance());
    EXPECT_FALSE(EnvironmentGenerator::Instance()->roadEnvironments.empty());
    // A wrong count ends the test here, before the loops below index the list.
    ASSERT_EQ(terrain->cityPatches.size(), c.cityBlocks);
    ASSERT_EQ(terrain->farmPatches.size(), c.farmBlocks);
    // City blocks stand end to end from the origin: five of them at z = 0, 20, 40, 60 and 80.
    for (size_t i = 0; i < c.cityBlocks; ++i)
        EXPECT_EQ(terrain->cityPatches[i]->transform()->localPosition().z, 20.0f * static_cast<float>(i));
    // Farm blocks follow the same rule at 100 apart, so four reach z = 300.
    for (size_t i = 0; i < c.farmBlocks; ++i)
        EXPECT_EQ(terrain->farmPatches[i]->transform()->localPosition().z, 100.0f * static_cast<float>(i));
    // Both parents stay switched off until InitializeTerrain turns on the one the terrain needs.
    // In the desert both remain off.
    EXPECT_FALSE(terrain->cityParent->activeSelf());
    EXPECT_FALSE(terrain->farmParent->activeSelf());

    terrain->InitializeTerrain();
    EXPECT_EQ(terrain->cityParent->activeSelf(), c.cityBlocks > 0);
    EXPECT_EQ(terrain->farmParent->activeSelf(), c.farmBlocks > 0);
    if (c.cityBlocks > 0) {
        // Day and night have the same number of blocks, so the glow of the first block tells
        // whether the right set was used. The condition above keeps the desert and farm cases from
        // indexing an empty list.
        EXPECT_EQ(AnyGlows(terrain->cityPatches[0].Get()), c.terrain == TerrainType::cityNight);
    }
    EXPECT_TRUE(Engine::Log::Errors().empty()) << Engine::Log::Errors().front();
}

// Each row gives the terrain, then its city blocks, then its farm blocks; no terrain has both.
INSTANTIATE_TEST_SUITE_P(Terrains, ScenerySceneTest,
                         ::testing::Values(SceneCase{TerrainType::desert, 0, 0}, SceneCase{TerrainType::cityDay, 5, 0},
                                           SceneCase{TerrainType::cityNight, 5, 0}, SceneCase{TerrainType::farm, 0, 4}));

TEST_F(SceneryContentTest, TheSceneKeepsTheTerrainGeneratorItAlreadyHas) {
    Engine::SceneManager::RegisterScene(1, "Scenery", [](Engine::Scene& scene) {
        // Added before the scenery, so AddSceneryToGameScene finds a generator already in the
        // scene.
        Engine::GameObject::Create("TerrainGenerator", &scene)->AddComponent<TerrainGenerator>();
        AddSceneryToGameScene(scene);
    });
    Engine::SceneManager::LoadScene(1);
    // A second generator would make this 2.
    EXPECT_EQ(Engine::FindObjectsOfType<TerrainGenerator>(true).size(), 1u);
    // The reused generator must have the scale the scenery needs.
    EXPECT_EQ(TerrainGenerator::Instance()->transform()->localScale(), Engine::Vector3(5, 1.5f, 5));
}

// Five kilometres of desert: tiles recycle, props come and go, and the pools stop growing.
TEST_F(SceneryContentTest, ALongDesertDriveRecyclesTilesWithBoundedPools) {
    LoadScenery(TerrainType::desert);
    TerrainGenerator* terrain = TerrainGenerator::Instance();
    terrain->InitializeTerrain();
    // Adds up the sizes of all prop pools. A prop without a pool is skipped.
    auto pooled = [] {
        size_t count = 0;
        for (const RoadEnvironment& environment : EnvironmentGenerator::Instance()->roadEnvironments)
            for (const EnvironmentProp* prop : environment.Props())
                if (prop->ObjectsPool()) count += prop->ObjectsPool()->Pool().size();
        return count;
    };
    size_t afterTwoKm = 0;
    // Each pass moves the terrain on by 1.0, in small steps as in play, so tiles are recycled
    // gradually and not in one jump.
    for (int metre = 1; metre <= 5000; ++metre) {
        terrain->UpdateSystem(1.0f);
        // Ends a frame every 50 steps, 100 times over the whole drive.
        if (metre % 50 == 0) EndFrame();
        // By now the pools have had time to fill, so this is the baseline for the growth check at
        // the end.
        if (metre == 2000) afterTwoKm = pooled();
    }
    EXPECT_GT(TerrainGenerator::TilesRecycled(), 100);
    // Recycling reuses tiles, so their number is the same after any distance.
    EXPECT_EQ(terrain->Tiles().size(), 10u);
    size_t props = 0;
    for (const auto& tile : terrain->Tiles()) props += tile->Props().size();
    // Guards against a drive that keeps its pools small only because it places hardly any props.
    EXPECT_GT(props, 50u);
    // The last 3000 steps may add less than half of the baseline: with 200 objects at step 2000,
    // the final count must stay below 300. Pools that grew steadily with distance would end at
    // about 500.
    EXPECT_LT(pooled(), afterTwoKm + afterTwoKm / 2);
    EXPECT_TRUE(Engine::Log::Errors().empty()) << Engine::Log::Errors().front();
}

}  // namespace
}  // namespace Korvane::WorldTest
