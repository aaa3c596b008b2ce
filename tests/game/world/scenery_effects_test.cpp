// The small scenery components: rolling water, the turning sky, scrolling textures, scenery lights, day and
// night city materials, the rate-limited reflection camera, camera-facing objects and the sprite order fix.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite_renderer.h"
#include "game/world/change_sorting_order.h"
#include "game/world/city_building.h"
#include "game/world/cubemap_rotation.h"
#include "game/world/light_settings.h"
#include "game/world/offset_scroller.h"
#include "game/world/reflection_cam_limiter.h"
#include "game/world/rotate_to_camera.h"
#include "game/world/terrain_generator.h"
#include "game/world/water_simulator.h"
#include "tests/game/world/terrain_test_support.h"

namespace Korvane::WorldTest {
namespace {

using MaterialPtr = std::shared_ptr<Engine::Material>;

// Returns a new object on each call, so two materials with the same name are still distinct. The
// tests tell slots apart by name.
MaterialPtr NamedMaterial(const char* name) {
    auto m = std::make_shared<Engine::Material>();
    m->name = name;
    return m;
}

class SceneryEffectsTest : public WorldFixture {
protected:
    // Render settings and the render hook are global, so they are cleared here even when a test
    // stops early; otherwise the next test would start with them.
    void TearDown() override {
        Engine::RenderSettings::ResetForTests();
        Engine::Runtime::SetRenderHook(nullptr);
        WorldFixture::TearDown();
    }

    // Each frame is 0.02 s, so 50 frames make one second.
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) Engine::Runtime::Step(1.0 / 50.0);
    }

    // Gives the scene a generator that carries the terrain type, without laying out any terrain.
    static void SetTerrain(TerrainType type) {
        Engine::GameObject::Create("TerrainGenerator")->AddComponent<TerrainGenerator>()->terrainType = type;
    }

    // Both noise directions are non-zero and differ, so a drift along x can be told from one along
    // y. The grid is wider than it is high, which shows up swapped indices.
    static WaterSimulator* MakeWater(bool animate, float effectScale) {
        Engine::GameObject* go = Engine::GameObject::Create("Water");
        auto* water = go->AddComponent<WaterSimulator>();
        water->mesh_width = 6;
        water->mesh_height = 4;
        water->scale = 3.0f;
        water->noise_direction = {2.0f, 3.0f};
        water->noise_effect_scale = effectScale;
        water->applyNoiseEffect = animate;
        return water;
    }
};

TEST_F(SceneryEffectsTest, WaterGridIsCentredWithRowsRunningTowardsMinusZ) {
    WaterSimulator* water = MakeWater(false, 1.0f);
    Frames(1);
    const MeshData& data = water->generated_mesh_data;
    ASSERT_EQ(data.vertices.size(), 24u);
    // With 6 columns and 4 rows, x is the column minus 2.5 and z is 1.5 minus the row. Column 5 of
    // row 3 therefore lies at 2.5, -1.5.
    EXPECT_FLOAT_EQ(data.Vertex(0, 0).x, -2.5f);
    EXPECT_FLOAT_EQ(data.Vertex(0, 0).z, 1.5f);
    EXPECT_FLOAT_EQ(data.Vertex(5, 3).x, 2.5f);
    EXPECT_FLOAT_EQ(data.Vertex(5, 3).z, -1.5f);
    // One cell fewer than vertices each way, with two triangles of three indices per cell: 5 x 3 x
    // 6 = 90.
    EXPECT_EQ(data.triangles.size(), 5u * 3u * 6u);
    auto* filter = water->GetComponent<Engine::MeshFilter>();
    ASSERT_TRUE(filter && filter->mesh);
    EXPECT_EQ(filter->mesh->vertices.size(), 24u);
}

TEST_F(SceneryEffectsTest, StillWaterKeepsItsFirstFrameShapeUnscaled) {
    // An effect scale other than 1 makes the test fail if still water were multiplied by it.
    WaterSimulator* water = MakeWater(false, 3.0f);
    Frames(1);
    const std::vector<Engine::Vector3> first = water->generated_mesh_data.vertices;
    Frames(20);
    // Built with a zero offset, as the surface must keep the shape it had before any drift. The
    // map is indexed by column and then row, while the vertex list runs row by row, hence j + i *
    // 6 below.
    const NoiseMap expected = Noise::GenerateNoiseMap(6, 4, water->seed, water->scale, water->octaves, water->persistance,
                                                      water->lacunarity, {0, 0});
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 6; ++j) {
            EXPECT_FLOAT_EQ(water->generated_mesh_data.Vertex(j, i).y, expected[static_cast<size_t>(j)][static_cast<size_t>(i)]);
            EXPECT_FLOAT_EQ(water->generated_mesh_data.Vertex(j, i).y, first[static_cast<size_t>(j + i * 6)].y);
        }
    // The offset still drifts; only the surface stands still.
    EXPECT_GT(water->offset.y, 0.0f);
}

TEST_F(SceneryEffectsTest, RollingWaterMovesWithinItsWaveHeightAndReachesTheDrawnMesh) {
    // Needed for the waves to move: the same water without this call stands still, as the headless
    // test shows.
    Testing::ActAsWindowed();
    WaterSimulator* water = MakeWater(true, 0.1f);
    Frames(2);
    // A copy, not a reference, so that later frames cannot change the values compared against.
    const std::vector<Engine::Vector3> before = water->GetComponent<Engine::MeshFilter>()->mesh->vertices;
    Frames(25);
    const auto& mesh = *water->GetComponent<Engine::MeshFilter>()->mesh;
    ASSERT_EQ(mesh.vertices.size(), before.size());
    float moved = 0.0f;
    for (size_t v = 0; v < before.size(); ++v) {
        moved = std::max(moved, std::fabs(mesh.vertices[v].y - before[v].y));
        // The small allowance covers float rounding at the crest. Only the height may change; x
        // and z must match the earlier frame.
        EXPECT_LE(std::fabs(mesh.vertices[v].y), water->MaxWaveHeight() + 1e-5f);
        EXPECT_FLOAT_EQ(mesh.vertices[v].x, before[v].x);
        EXPECT_FLOAT_EQ(mesh.vertices[v].z, before[v].z);
    }
    EXPECT_GT(moved, 0.001f);
    // The offset has drifted for all 27 frames, the first 2 included, at 2 units a second along x.
    // With a step of 0.02 s that is 1.08.
    EXPECT_NEAR(water->offset.x, 2.0f * 27 * Engine::Time::fixedDeltaTime(), 1e-3f);
    // 1 + 0.5 + 0.25 + 0.125 at the default four octaves, times the effect scale.
    EXPECT_FLOAT_EQ(water->MaxWaveHeight(), 0.1875f);
}

// Same water and frame counts as the rolling test, but without acting as windowed. The heights
// freeze while the offset advances by the same amount, so the drift does not depend on the surface
// being rebuilt.
TEST_F(SceneryEffectsTest, HeadlessWaterStandsStillWhileItsOffsetDrifts) {
    WaterSimulator* water = MakeWater(true, 0.1f);
    Frames(2);
    const std::vector<Engine::Vector3> before = water->generated_mesh_data.vertices;
    Frames(25);
    EXPECT_EQ(water->generated_mesh_data.vertices, before);
    EXPECT_NEAR(water->offset.x, 2.0f * 27 * Engine::Time::fixedDeltaTime(), 1e-3f);
}

TEST_F(SceneryEffectsTest, ScrollOffsetWrapsIntoOneCycle) {
    struct Case {
        float time, speed, offset;
    };
    // The offset is time x speed, less its whole part. 2.5 x 0.5 = 1.25 gives 0.25, and a negative
    // product wraps upwards, so 1 x -0.25 gives 0.75. The last case keeps its quarter after a long
    // time, since a float still holds 100000.25 exactly.
    for (const Case& c : {Case{0.0f, 0.5f, 0.0f}, Case{1.0f, 0.5f, 0.5f}, Case{2.0f, 0.5f, 0.0f}, Case{2.5f, 0.5f, 0.25f},
                          Case{3.0f, 0.5f, 0.5f}, Case{1.0f, -0.25f, 0.75f}, Case{7.0f, 0.0f, 0.0f}, Case{100000.25f, 1.0f, 0.25f}}) {
        const float v = OffsetScroller::OffsetAt(c.time, c.speed);
        EXPECT_NEAR(v, c.offset, 1e-3f) << "t " << c.time << " speed " << c.speed;
        EXPECT_GE(v, 0.0f);
        // One itself is excluded: a full cycle, as in 2 x 0.5, must come back as 0.
        EXPECT_LT(v, 1.0f);
    }
}

TEST_F(SceneryEffectsTest, ScrollerMovesTheSharedOffsetAndPutsItBackWhenDisabled) {
    Engine::GameObject* go = Engine::GameObject::Create("River");
    MaterialPtr material = NamedMaterial("Water");
    // Neither value is zero, so the test can see that x is left alone and that y returns to what
    // it was, not to a reset value.
    material->mainTextureOffset = {0.3f, 0.7f};
    go->AddComponent<Engine::MeshRenderer>()->SetMaterial(material);
    auto* scroller = go->AddComponent<OffsetScroller>();
    scroller->scrollSpeed = 0.5f;
    Frames(50);
    EXPECT_FLOAT_EQ(material->mainTextureOffset.x, 0.3f);
    EXPECT_NEAR(material->mainTextureOffset.y, OffsetScroller::OffsetAt(Engine::Time::time(), 0.5f), 1e-6f);
    // Shows that y has really left its starting value, without which the check after disabling
    // would prove nothing.
    EXPECT_GT(std::fabs(material->mainTextureOffset.y - 0.7f), 0.05f);
    // The restore happens on disabling itself, with no frame in between. The renderer uses the
    // material object itself, so a scrolled offset left behind would show wherever else that
    // material is used.
    scroller->SetEnabled(false);
    EXPECT_FLOAT_EQ(material->mainTextureOffset.x, 0.3f);
    EXPECT_FLOAT_EQ(material->mainTextureOffset.y, 0.7f);
}

TEST_F(SceneryEffectsTest, SkyTurnsAtItsRateAndWrapsAround) {
    Engine::GameObject::Create("Sky")->AddComponent<CubemapRotation>()->rotation = 3.0f;
    Frames(100);
    // 3 degrees a second over 100 frames; with a step of 0.02 s the sky has turned by 6 degrees.
    EXPECT_NEAR(Engine::RenderSettings::skyboxRotation(), 3.0f * 100 * Engine::Time::fixedDeltaTime(), 1e-3f);
    // The arguments are angle, degrees per second and seconds. 359 + 2 = 361 wraps to 1, 0.5 - 1 =
    // -0.5 wraps to 359.5, and a zero rate keeps the angle however long it runs.
    EXPECT_NEAR(CubemapRotation::AngleAfter(359.0f, 2.0f, 1.0f), 1.0f, 1e-4f);
    EXPECT_NEAR(CubemapRotation::AngleAfter(0.5f, -1.0f, 1.0f), 359.5f, 1e-4f);
    EXPECT_NEAR(CubemapRotation::AngleAfter(10.0f, 0.0f, 50.0f), 10.0f, 1e-4f);
}

TEST_F(SceneryEffectsTest, SceneryLightsColourTheSunAndSkyOrReportAMissingRecord) {
    auto* sun = Engine::GameObject::Create("Sun")->AddComponent<Engine::Light>();
    Engine::GameObject* cameraObject = Engine::GameObject::Create("Camera");
    // The lights are handed the sun but not the camera, which is marked only by its main camera
    // tag.
    cameraObject->SetTag(std::string(Engine::Camera::kMainCameraTag));
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    auto* lights = Engine::GameObject::Create("Lights")->AddComponent<LightSettings>();
    lights->directionalLight = sun->gameObject();
    // Three records whose red and blue rise by 0.1 each, so the colour found later tells which
    // record was used.
    for (int i = 0; i < 3; ++i) {
        LightSettings::Settings s;
        s.directiocalLight = {0.1f * static_cast<float>(i + 1), 0.5f, 0.5f, 1.0f};
        s.skybox = {0.0f, 0.0f, 0.1f * static_cast<float>(i + 1), 1.0f};
        lights->settings.push_back(s);
    }
    EXPECT_TRUE(lights->Apply(TerrainType::cityNight));
    // 0.2 is the second record, for both the sun's red and the background's blue.
    EXPECT_FLOAT_EQ(sun->color.r, 0.2f);
    EXPECT_FLOAT_EQ(camera->backgroundColor.b, 0.2f);

    // Cleared so that the count below covers only the call that finds no record.
    Engine::Log::ClearErrors();
    EXPECT_FALSE(lights->Apply(TerrainType::cityDay));
    EXPECT_EQ(Engine::Log::Errors().size(), 1u);
    EXPECT_FLOAT_EQ(sun->color.r, 0.2f) << "a missing record leaves the light alone";
}

TEST_F(SceneryEffectsTest, CityBuildingLightsItsWindowsOnlyInTheNightCity) {
    struct Case {
        TerrainType terrain;
        const char* expected;
    };
    // Only the two city terrains replace materials; on a farm or in the desert the building keeps
    // the ones the scene gave it.
    for (const Case& c : {Case{TerrainType::cityNight, "Night"}, Case{TerrainType::cityDay, "Day"}, Case{TerrainType::farm, "Scene"},
                          Case{TerrainType::desert, "Scene"}}) {
        // A new object for each case, as materials replaced in one pass would hide a later case
        // that should leave them alone.
        Engine::GameObject* go = Engine::GameObject::Create("Windows");
        auto* renderer = go->AddComponent<Engine::MeshRenderer>();
        renderer->materials = {NamedMaterial("Scene"), NamedMaterial("Scene")};
        auto* building = go->AddComponent<CityBuilding>();
        building->dayLightMaterial = NamedMaterial("Day");
        building->nightLightMaterial = NamedMaterial("Night");
        building->ApplyTerrain(c.terrain);
        // Both slots must change, not just the first.
        for (const MaterialPtr& slot : renderer->materials) EXPECT_EQ(slot->name, c.expected) << static_cast<int>(c.terrain);
    }
}

TEST_F(SceneryEffectsTest, MaterialReplacerSwapsNamedSlotsAndTheLaterPresetWins) {
    struct Case {
        TerrainType terrain;
        const char* slot1;
    };
    // Only the day city takes the day material. Farm and desert get the night one here, unlike
    // CityBuilding, which leaves its slots as they were.
    for (const Case& c : {Case{TerrainType::cityDay, "Day B"}, Case{TerrainType::cityNight, "Night B"}, Case{TerrainType::farm, "Night B"},
                          Case{TerrainType::desert, "Night B"}}) {
        Engine::GameObject* go = Engine::GameObject::Create("Tower");
        auto* renderer = go->AddComponent<Engine::MeshRenderer>();
        renderer->materials = {NamedMaterial("Wall"), NamedMaterial("Glass")};
        auto* replacer = go->AddComponent<CityBuildingMaterialReplacer>();
        // Each preset holds a day material, a night material and the slot to fill. The first two
        // both name slot 1 and are applied in order, so B replaces A. The third names slot 5 of a
        // two-slot renderer and must have no effect.
        replacer->Presets = {{NamedMaterial("Day A"), NamedMaterial("Night A"), 1},
                             {NamedMaterial("Day B"), NamedMaterial("Night B"), 1},
                             {NamedMaterial("Day C"), NamedMaterial("Night C"), 5}};
        replacer->ApplyTerrain(c.terrain);
        // The slot past the end must not have grown the list; the size is asserted first because
        // both slots are indexed next.
        ASSERT_EQ(renderer->materials.size(), 2u);
        EXPECT_EQ(renderer->materials[0]->name, "Wall") << static_cast<int>(c.terrain);
        EXPECT_EQ(renderer->materials[1]->name, c.slot1) << static_cast<int>(c.terrain);
    }
}

TEST_F(SceneryEffectsTest, CityBuildingReadsTheRaceTerrainOnItsFirstFrame) {
    // The generator has to be in the scene before the first frame, since the building is never
    // told the terrain directly.
    SetTerrain(TerrainType::cityNight);
    Engine::GameObject* go = Engine::GameObject::Create("Windows");
    auto* renderer = go->AddComponent<Engine::MeshRenderer>();
    renderer->SetMaterial(NamedMaterial("Glass"));
    auto* building = go->AddComponent<CityBuilding>();
    building->dayLightMaterial = NamedMaterial("Day");
    building->nightLightMaterial = NamedMaterial("Night");
    Frames(1);
    EXPECT_EQ(renderer->material()->name, "Night");
}

TEST_F(SceneryEffectsTest, ReflectionCameraRendersOnlyItsFramesPerSecond) {
    Engine::GameObject* go = Engine::GameObject::Create("Reflection Camera");
    auto* camera = go->AddComponent<Engine::Camera>();
    go->AddComponent<ReflectionCamLimiter>()->FPS = 5.0f;
    // The hook below captures nothing, so it can reach these only because they are static. Statics
    // outlive the test, hence the separate assignments that set them afresh on every run.
    static int rendered = 0;
    rendered = 0;
    static Engine::Camera* watched = nullptr;
    watched = camera;
    Engine::Runtime::SetRenderHook([] {
        // The limiter is observed through the camera's enabled flag: a frame counts as a
        // reflection render if the camera is on when the hook runs.
        if (watched->enabled()) ++rendered;
    });
    // The first frame runs on its own and its count is dropped, so start-up does not disturb the
    // rate being measured.
    Frames(1);
    rendered = 0;
    Frames(100);
    EXPECT_EQ(rendered, 10) << "two seconds at 5 renders a second";
    // The hook dereferences the watched camera, so it must go before the camera is destroyed and
    // another frame runs.
    Engine::Runtime::SetRenderHook(nullptr);
    Engine::Object::Destroy(go);
    Frames(1);
}

TEST_F(SceneryEffectsTest, ObjectTurnsAboutTheVerticalWithTheCameraKeepingItsTilt) {
    Engine::GameObject* cameraObject = Engine::GameObject::Create("Main Camera");
    cameraObject->SetTag(std::string(Engine::Camera::kMainCameraTag));
    // The camera's tilt of 20 differs from the object's 10, so copying the whole rotation would
    // fail the x check.
    cameraObject->transform()->SetEulerAngles({20.0f, 90.0f, 0.0f});
    Engine::GameObject* go = Engine::GameObject::Create("Billboard");
    go->transform()->SetEulerAngles({10.0f, 0.0f, 5.0f});
    go->AddComponent<RotateToCamera>();
    Frames(1);
    // A second frame with a new heading shows that the object keeps following. It ends on the
    // camera's own heading of 135, not on its starting 0 plus the 45 the camera turned.
    cameraObject->transform()->SetEulerAngles({20.0f, 135.0f, 0.0f});
    Frames(1);
    const Engine::Vector3 e = go->transform()->eulerAngles();
    EXPECT_NEAR(e.x, 10.0f, 1e-3f);
    EXPECT_NEAR(e.y, 135.0f, 1e-3f);
    EXPECT_NEAR(e.z, 5.0f, 1e-3f);
}

TEST_F(SceneryEffectsTest, ObjectWithNoCameraReportsItEveryFrame) {
    Engine::GameObject::Create("Billboard")->AddComponent<RotateToCamera>();
    // Cleared after the component is added, so only errors from the three frames are counted: one
    // per frame, with no limit on repeats.
    Engine::Log::ClearErrors();
    Frames(3);
    EXPECT_EQ(Engine::Log::Errors().size(), 3u);
}

TEST_F(SceneryEffectsTest, SortingOrderIsSetOnStartAndAgainWhenReenabled) {
    Engine::GameObject* go = Engine::GameObject::Create("Glow");
    auto* sprite = go->AddComponent<Engine::SpriteRenderer>();
    auto* order = go->AddComponent<ChangeSortingOrder>();
    Frames(1);
    // The test sets no order on the component, so 8 is its default.
    EXPECT_EQ(sprite->sortingOrder, 8);
    // Overwritten with another value, so the 8 below can only come from enabling again. No frame
    // runs in between, which means the order is set during the enable call itself.
    sprite->sortingOrder = 2;
    order->SetEnabled(false);
    order->SetEnabled(true);
    EXPECT_EQ(sprite->sortingOrder, 8);
}

}  // namespace
}  // namespace Korvane::WorldTest
