// The long road: a free-roaming run of a whole day keeps its traffic and its speed, because the floating
// origin keeps every coordinate small. Without it traffic stopped after about 20,000 game seconds and the
// car crawled at 15 km/h.
#include "game/flow/floating_origin.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/core/world_origin.h"
#include "game/content/road_content.h"
#include "game/content/scenery_content.h"
#include "game/content/traffic_content.h"
#include "game/devtools/autopilot.h"
#include "game/traffic/ai_cars_controller.h"
#include "game/world/road_scriptable.h"
#include "tests/game/flow/race_test_support.h"

namespace Korvane {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// Sanitized builds run twenty times slower; this still drives past where the road used to give out.
constexpr double kRunSeconds = 25000.0;
#else
constexpr double kRunSeconds = 100000.0;
#endif
constexpr double kHour = 3600.0;

class FloatingOriginTest : public RaceTest::RaceFixture {
protected:
    CarController* StartWithAutopilot() {
        BuildRoadContent();
        BuildTrafficContent();
        BuildSceneryContent();
        auto road = FindRoad(RoadType::Highway);
        EXPECT_TRUE(road);
        StaticData::SetRoadConfig(road->Config());
        StaticData::SetRoadSetup(road->Setup());
        StaticData::TerrainType = road->TerrainType();
        CarController* car = StartRace(GameMode::FreeRoaming, RoadType::Highway);
        Engine::GameObject* driver = Engine::GameObject::Create("Autopilot");
        Engine::GameObject::DontDestroyOnLoad(driver);
        driver->AddComponent<Autopilot>();
        return car;
    }

    struct Hour {
        int placed = 0;
        double meanSpeedKmh = 0;
        float farthestZ = 0;
    };
    // One hour sampled each second.
    static Hour DriveAnHour(const CarController& car) {
        Hour hour;
        const int before = AICarsController::TrafficPlaced();
        for (int second = 0; second < static_cast<int>(kHour); ++second) {
            Seconds(1.0);
            hour.meanSpeedKmh += car.CurrentSpeed() / kHour;
            hour.farthestZ = std::max(hour.farthestZ, std::abs(car.transform()->position().z));
        }
        hour.placed = AICarsController::TrafficPlaced() - before;
        return hour;
    }
};

TEST_F(FloatingOriginTest, ADayOfFreeRoamingPlacesTrafficAndKeepsItsSpeedToTheEnd) {
    CarController* car = StartWithAutopilot();
    RunToPlaying();
    const Hour first = DriveAnHour(*car);
    Seconds(kRunSeconds - 2 * kHour);
    const Hour last = DriveAnHour(*car);

    const float limit = Engine::FindObjectOfType<FloatingOrigin>()->shiftDistance + 200.0f;
    EXPECT_GT(first.placed, 100);
    EXPECT_GE(last.placed, first.placed * 8 / 10) << "traffic placed in the first and the last hour";
    EXPECT_GT(first.meanSpeedKmh, 60.0);
    EXPECT_GE(last.meanSpeedKmh, first.meanSpeedKmh * 0.9) << "mean speed in the first and the last hour";
    EXPECT_LT(last.farthestZ, limit) << "coordinates stay small";
    EXPECT_GT(Race()->DistanceTraveled(), 0.5f * first.meanSpeedKmh / 3.6 * kRunSeconds);
}

// A shift is a move of the whole world: the race goes on from the same place at the same speed, and the
// distance the race counts runs on without a jump.
TEST_F(FloatingOriginTest, AShiftLeavesTheRaceWhereItWas) {
    CarController* car = StartWithAutopilot();
    RunToPlaying();
    auto* origin = Engine::FindObjectOfType<FloatingOrigin>();
    ASSERT_TRUE(origin);
    origin->shiftDistance = 400.0f;
    Frames(1);  // the first report carries the 10 m the car was placed ahead of the start
    float lastDistance = Race()->DistanceTraveled();
    for (int frame = 0; frame < 50 * 120; ++frame) {
        const int shiftsBefore = FloatingOrigin::ShiftCount();
        const double zBefore = car->transform()->position().z + Engine::WorldOrigin::Total().z;
        const float speedBefore = car->CurrentSpeed();
        Frames(1);
        const double zAfter = car->transform()->position().z + Engine::WorldOrigin::Total().z;
        if (FloatingOrigin::ShiftCount() != shiftsBefore) {
            EXPECT_NEAR(zAfter - zBefore, speedBefore / 3.6 / 50.0, 0.05) << "frame " << frame;
            EXPECT_LT(car->transform()->position().z, 200.0f);
        }
        EXPECT_GE(Race()->DistanceTraveled(), lastDistance - 1e-3f);
        EXPECT_LT(Race()->DistanceTraveled() - lastDistance, 2.0f) << "frame " << frame;
        lastDistance = Race()->DistanceTraveled();
    }
    EXPECT_GE(FloatingOrigin::ShiftCount(), 5);
}

}  // namespace
}  // namespace Korvane
