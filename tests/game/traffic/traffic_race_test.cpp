// Traffic under a real race: the roads and traffic models from designer data, the race scene, the autopilot.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "game/content/road_content.h"
#include "game/content/traffic_content.h"
#include "game/devtools/autopilot.h"
#include "game/hud/gameplay_input.h"
#include "game/traffic/ai_car.h"
#include "game/traffic/ai_cars_controller.h"
#include "game/world/road_scriptable.h"
#include "tests/game/flow/race_test_support.h"
#include "tests/game/world/road_test_support.h"

namespace Korvane {
namespace {

class TrafficRaceTest : public RaceTest::RaceFixture {
protected:
    void Pick(RoadType id) {
        BuildRoadContent();
        BuildTrafficContent();
        auto road = FindRoad(id);
        ASSERT_TRUE(road);
        StaticData::SetRoadConfig(road->Config());
        StaticData::SetRoadSetup(road->Setup());
        StaticData::TerrainType = road->TerrainType();
        // Past the first-race tutorial, which would hold the countdown.
        Engine::Settings().SetInt(SettingsKeys::kIsTutorialDone, 1);
    }
};

// The start boost rolls the car off the line whatever the player does; it stands once the brake has stopped it.
TEST_F(TrafficRaceTest, APlayerStandingStillForAMinuteMeetsNoNewTraffic) {
    Pick(RoadType::Highway);
    RoadTest::ErrorLines errors;
    CarController* car = StartRace(GameMode::NormalDrive, RoadType::Highway);
    RunToPlaying();
    for (int i = 0; i < 50 * 10 && (car->CurrentSpeed() > 0.0f || car->IsSpeedBoostRunning()); ++i) {
        GameplayInput::Instance()->PressBrake(true);
        Frames(1);
    }
    ASSERT_EQ(car->CurrentSpeed(), 0.0f);
    const int placed = AICarsController::TrafficPlaced();
    Seconds(60.0);
    EXPECT_EQ(car->CurrentSpeed(), 0.0f);
    EXPECT_EQ(AICarsController::TrafficPlaced(), placed);
    EXPECT_EQ(errors.Count("AI"), 0);
}

class TrafficRoadsTest : public TrafficRaceTest, public ::testing::WithParamInterface<RoadType> {};

// Time attack, so a crash respawns the car instead of ending the run.
TEST_P(TrafficRoadsTest, TrafficFillsBothCarriagewaysAheadOfTheAutopilot) {
    Pick(GetParam());
    RoadTest::ErrorLines errors;
    StartRace(GameMode::TimeAttack, GetParam());
    Engine::GameObject* driver = Engine::GameObject::Create("Autopilot");
    Engine::GameObject::DontDestroyOnLoad(driver);
    driver->AddComponent<Autopilot>();
    RunToPlaying();

    AICarsController* spawner = AICarsController::Instance();
    ASSERT_TRUE(spawner);
    ASSERT_FALSE(spawner->Pooler().Pool().empty());
    bool sawOncoming = false;
    for (int second = 0; second < 60; ++second) {
        Seconds(1.0);
        for (const auto& ref : spawner->AICars) {
            AICar* car = ref.Get();
            ASSERT_TRUE(car);
            ASSERT_TRUE(car->gameObject()->activeSelf());
            // A car takes the traffic layer on its first frame; one placed in this frame has not had it yet.
            if (car->Lifetime() > 0.0f) {
                ASSERT_EQ(car->gameObject()->layer(), AICar::kTrafficLayer);
            }
            const Engine::Vector3 p = car->transform()->position();
            // Each direction keeps to its own carriageway and faces its way.
            ASSERT_EQ(car->OnOppositeLane, p.x < 0.0f) << p.x;
            ASSERT_NEAR(car->transform()->forward().z, car->OnOppositeLane ? -1.0f : 1.0f, 1e-4f);
            sawOncoming = sawOncoming || car->OnOppositeLane;
        }
    }
    EXPECT_GT(AICarsController::TrafficPlaced(), 20);
    EXPECT_GE(AICarsController::TrafficPeak(), 3);
    EXPECT_LE(AICarsController::TrafficPeak(), 80);
    EXPECT_TRUE(sawOncoming);
    EXPECT_EQ(errors.Count("AI"), 0);
}

INSTANTIATE_TEST_SUITE_P(Roads, TrafficRoadsTest,
                         ::testing::Values(RoadType::Highway, RoadType::HighwayTwoLanes, RoadType::SingleLaneTwoLanes,
                                           RoadType::HighwayNight),
                         [](const auto& info) { return std::string(ToString(info.param)); });

}  // namespace
}  // namespace Korvane
