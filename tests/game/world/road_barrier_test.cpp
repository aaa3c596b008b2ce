// The outer edges of every road hold the player's car: steered hard into one, the car slides along it, on
// the road and in one piece.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "game/content/road_content.h"
#include "game/content/scenery_content.h"
#include "game/hud/gameplay_input.h"
#include "game/world/road_generator.h"
#include "game/world/road_scriptable.h"
#include "game/world/roads_extensions.h"
#include "tests/game/flow/race_test_support.h"

namespace Korvane {
namespace {

class RoadBarrierTest : public RaceTest::RaceFixture, public ::testing::WithParamInterface<RoadType> {
protected:
    struct Drive {
        float minSideRoom = 1e9f;  // least room (m) between the body and the edge of the road surface under it
        float speedBefore = 0.0f;  // km/h when the steering was taken
        float speedAfter = 0.0f;
        int crashes = 0;
    };

    // Holds one turn button for `seconds` with the gas down, watching the body against the surface's edge
    // on that side.
    Drive HoldInto(CarController* car, int direction, double seconds) {
        Drive d;
        auto token = car->OnCrash.Subscribe([&d] { ++d.crashes; });
        d.speedBefore = car->CurrentSpeed();
        GameplayInput::Instance()->HoldSteer(direction);
        const float halfWidth = car->GetComponent<Engine::BoxCollider>()->size().x * 0.5f;
        for (int i = 0; i < static_cast<int>(seconds * 50.0); ++i) {
            Frames(1);
            const Engine::Vector3 p = car->transform()->position();
            const RoadSegment* segment = RoadsExtensions::GetNearestSegment(RoadGenerator::Instance()->Segments(), p.z);
            if (!segment) continue;
            const Engine::Bounds surface = segment->GetComponent<Engine::BoxCollider>()->bounds();
            const float room = direction > 0 ? surface.max().x - (p.x + halfWidth) : (p.x - halfWidth) - surface.min().x;
            d.minSideRoom = std::min(d.minSideRoom, room);
        }
        GameplayInput::Instance()->HoldSteer(0);
        d.speedAfter = car->CurrentSpeed();
        car->OnCrash.Unsubscribe(token);
        return d;
    }
};

TEST_P(RoadBarrierTest, ACarSteeredHardIntoEitherEdgeSlidesAlongItOnTheRoad) {
    BuildRoadContent();
    // The race scene carries the scenery too; without its templates it logs what is missing.
    BuildSceneryContent();
    auto road = FindRoad(GetParam());
    ASSERT_TRUE(road);
    StaticData::SetRoadConfig(road->Config());
    StaticData::SetRoadSetup(road->Setup());
    StaticData::TerrainType = road->TerrainType();
    UserData::SetSteering(SteeringType::Buttons);
    UserData::SetAutoChangeGears(true);
    CarController* car = StartRace(GameMode::FreeRoaming, road->Id());
    // As quick as the starting car on the game's steering curve (12.6 degrees at full lock), so the car meets
    // the edge at a steep heading.
    car->SetHandling(36.0f);
    // The body of the starting car.
    auto* body = car->gameObject()->AddComponent<Engine::BoxCollider>();
    body->SetSize({1.7f, 1.25f, 3.7f});
    body->SetCenter({0.0f, 0.825f, 0.0f});
    RunToPlaying();
    GameplayInput::Instance()->PressGas(true);
    Seconds(4.0);

    for (int direction : {1, -1}) {
        const Drive d = HoldInto(car, direction, 6.0);
        EXPECT_GT(d.minSideRoom, 0.0f) << "direction " << direction;
        EXPECT_EQ(d.crashes, 0) << "direction " << direction;
        EXPECT_FALSE(car->IsDead());
        // Sliding, not scrubbed to a halt against it: the gas still gains speed along the barrier.
        EXPECT_GT(d.speedAfter, 0.9f * d.speedBefore) << "direction " << direction << " from " << d.speedBefore;
    }
    EXPECT_EQ(Race()->CurrentGameState(), GameState::Playing);
}

INSTANTIATE_TEST_SUITE_P(Roads, RoadBarrierTest,
                         ::testing::Values(RoadType::Highway, RoadType::HighwayTwoLanes, RoadType::SingleLaneTwoLanes,
                                           RoadType::HighwayNight),
                         [](const auto& info) { return std::string(ToString(info.param)); });

}  // namespace
}  // namespace Korvane
