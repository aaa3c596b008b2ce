// The road under a real race: picked the way the garage picker picks it, driven by the autopilot.
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/render/render_settings.h"
#include "game/content/road_content.h"
#include "game/content/scenery_content.h"
#include "game/devtools/autopilot.h"
#include "game/world/road_generator.h"
#include "game/world/road_scriptable.h"
#include "game/world/roads_extensions.h"
#include "tests/game/flow/race_test_support.h"
#include "tests/game/world/road_test_support.h"

namespace Korvane {
namespace {

class RoadRaceTest : public RaceTest::RaceFixture, public ::testing::WithParamInterface<RoadType> {};

TEST_P(RoadRaceTest, TheRoadKeepsAheadOfTheCarAndTakesTheRoadsFog) {
    BuildRoadContent();
    // The race scene carries the scenery too; without its templates it logs what is missing.
    BuildSceneryContent();
    auto road = FindRoad(GetParam());
    ASSERT_TRUE(road);
    StaticData::SetRoadConfig(road->Config());
    StaticData::SetRoadSetup(road->Setup());
    StaticData::TerrainType = road->TerrainType();

    // Past the first-race tutorial, which would hold the countdown.
    Engine::Settings().SetInt(SettingsKeys::kIsTutorialDone, 1);
    RoadTest::ErrorLines errors;
    CarController* car = StartRace(GameMode::NormalDrive, road->Id());
    Engine::GameObject* driver = Engine::GameObject::Create("Autopilot");
    Engine::GameObject::DontDestroyOnLoad(driver);
    driver->AddComponent<Autopilot>();
    RunToPlaying();

    RoadGenerator* generator = RoadGenerator::Instance();
    ASSERT_NE(generator, nullptr);
    EXPECT_EQ(generator->RoadConfig(), road->Config());
    EXPECT_EQ(Engine::RenderSettings::fogColor(), road->Setup()->FogColor());
    EXPECT_FLOAT_EQ(Engine::RenderSettings::fogEndDistance(), road->Setup()->FogEnd());

    for (int second = 0; second < 60; ++second) {
        Seconds(1.0);
        const auto& segments = generator->Segments();
        ASSERT_EQ(segments.size(), 20u);
        const float z = car->transform()->position().z;
        // Once the road has moved on, the car drives on the second piece of the window (within one step's
        // travel, as the car reports its position once per step); the far end stays hundreds of metres ahead.
        if (RoadGenerator::SegmentsRecycled() > 0) {
            const RoadSegment* onIt = segments[1].Get();
            ASSERT_LE(onIt->transform()->position().z, z + 1.5f);
            ASSERT_GT(onIt->transform()->position().z + onIt->SegmentLength(), z - 1.5f);
        }
        const RoadSegment* last = segments.back().Get();
        ASSERT_GT(last->transform()->position().z + last->SegmentLength(), z + 300.0f);
        ASSERT_NE(RoadsExtensions::GetNearestSegment(segments, z + 50.0f), nullptr);
    }
    EXPECT_GT(RoadGenerator::SegmentsRecycled(), 10);
    EXPECT_EQ(errors.Count("Road"), 0);
}

INSTANTIATE_TEST_SUITE_P(Roads, RoadRaceTest,
                         ::testing::Values(RoadType::Highway, RoadType::HighwayTwoLanes, RoadType::SingleLaneTwoLanes,
                                           RoadType::HighwayNight),
                         [](const auto& info) { return std::string(ToString(info.param)); });

}  // namespace
}  // namespace Korvane
