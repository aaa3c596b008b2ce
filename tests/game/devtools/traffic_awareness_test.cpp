/*
 * Checks the lane and brake advice on two levels. Decide gets plain numbers, mostly from a table,
 * so each rule can be tried without a scene. The scene tests then build road pieces or a whole
 * race and check what LanesAhead and Observe read from live objects and what Advise concludes from
 * them. Lanes are numbered from the left, and velocities are along z, so oncoming cars have
 * negative ones.
 */
#include "game/devtools/traffic_awareness.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/traffic/traffic_test_support.h"

namespace Korvane {
namespace {

using TrafficAwareness::Advice;
using TrafficAwareness::Decide;
using TrafficAwareness::Player;
using TrafficAwareness::Vehicle;

const std::vector<float> kTwoLanes{1.8f, 5.4f};
const std::vector<float> kThreeLanes{1.8f, 5.4f, 9.0f};

// With the player's half length of 2.2 the bodies meet when the centres are 4.5 m apart; the times
// in these tests come from the gap less that length.
Vehicle Car(float x, float z, float velocityZ) { return {x, z, velocityZ, 0.9f, 2.3f}; }

struct DecideCase {
    // The generator at the end of the table turns this into the test's name, so it must be unique
    // and made of letters, digits or underscores.
    const char* name;
    float playerX;
    std::vector<float> lanes;
    std::vector<Vehicle> traffic;
    // An index into `lanes`, which the test also uses to look up the expected centre. A row
    // therefore needs at least one lane; the case without lanes has a test of its own.
    int lane;
    bool brake;
};

class TrafficAwarenessDecideTest : public ::testing::TestWithParam<DecideCase> {};

// The player drives at 30 m/s from z = 0.
TEST_P(TrafficAwarenessDecideTest, PicksTheLaneAndTheBrake) {
    const DecideCase& c = GetParam();
    const Player player{c.playerX, 0.0f, 30.0f, 0.9f, 2.2f};
    const Advice advice = Decide(player, c.traffic, c.lanes);
    EXPECT_EQ(advice.lane, c.lane);
    // The advice carries the centre of the chosen lane, not the player's present x, so a driver
    // can steer straight for it.
    EXPECT_FLOAT_EQ(advice.laneX, c.lanes[static_cast<size_t>(c.lane)]);
    EXPECT_EQ(advice.brake, c.brake);
    // The same picture gives the same advice.
    const Advice again = Decide(player, c.traffic, c.lanes);
    EXPECT_EQ(again.lane, advice.lane);
    EXPECT_EQ(again.brake, advice.brake);
}

// A lane's free time is the gap less 4.5 m, divided by the closing speed. A slow car at 200 m
// leaves 195.5 / 20 = 9.8 s and is ignored; at 60 m it leaves 2.8 s, enough reason to change lanes
// but not to brake. At 30 m, with the neighbour lane taken, 1.3 s means braking, as does the
// crashed car at 40 m with 35.5 / 30 = 1.2 s. An oncoming car adds its speed: 145.5 / 42 = 3.5 s
// at 150 m.
INSTANTIATE_TEST_SUITE_P(
    Table, TrafficAwarenessDecideTest,
    ::testing::Values(DecideCase{"EmptyRoad", 1.8f, kTwoLanes, {}, 0, false},
                      DecideCase{"SlowCarFarAheadIsNoConcernYet", 1.8f, kTwoLanes, {Car(1.8f, 200.0f, 10.0f)}, 0, false},
                      DecideCase{"FasterCarAheadIsNoConcern", 1.8f, kTwoLanes, {Car(1.8f, 20.0f, 35.0f)}, 0, false},
                      DecideCase{"SlowCarAheadIsPassedOnTheFreeLane", 1.8f, kTwoLanes, {Car(1.8f, 60.0f, 10.0f)}, 1, false},
                      DecideCase{"PassingOnTheLeftToo", 5.4f, kTwoLanes, {Car(5.4f, 60.0f, 10.0f)}, 0, false},
                      DecideCase{"ACarAlongsideHoldsTheMoveAndTheCarBrakes", 1.8f, kTwoLanes,
                                 {Car(1.8f, 30.0f, 10.0f), Car(5.4f, 1.0f, 28.0f)}, 0, true},
                      DecideCase{"ACarJustBehindHoldsTheMoveToo", 1.8f, kTwoLanes,
                                 {Car(1.8f, 30.0f, 10.0f), Car(5.4f, -6.0f, 28.0f)}, 0, true},
                      DecideCase{"TheNeighbourIsNoBetter", 1.8f, kTwoLanes,
                                 {Car(1.8f, 60.0f, 10.0f), Car(5.4f, 62.0f, 10.0f)}, 0, false},
                      DecideCase{"AnOncomingCarInTheLaneIsAvoided", 1.8f, kTwoLanes, {Car(1.8f, 150.0f, -12.0f)}, 1, false},
                      DecideCase{"OncomingCarsOnTheirOwnCarriagewayDoNotCount", 1.8f, kTwoLanes,
                                 {Car(-1.8f, 40.0f, -12.0f), Car(-5.4f, 20.0f, -12.0f)}, 0, false},
                      DecideCase{"TheLaneThatStaysFreeLongestWins", 1.8f, kThreeLanes,
                                 {Car(1.8f, 50.0f, 10.0f), Car(5.4f, 100.0f, 10.0f)}, 2, false},
                      DecideCase{"NoJumpOverABlockedLane", 1.8f, kThreeLanes,
                                 {Car(1.8f, 25.0f, 10.0f), Car(5.4f, 2.0f, 29.0f)}, 0, true},
                      DecideCase{"ATieGoesToTheLeft", 5.4f, kThreeLanes, {Car(5.4f, 50.0f, 10.0f)}, 0, false},
                      DecideCase{"ACrashedCarAheadMeansBraking", 1.8f, {1.8f}, {Car(1.8f, 40.0f, 0.0f)}, 0, true},
                      DecideCase{"OneLaneBehindASlowCarFarEnoughBack", 1.8f, {1.8f}, {Car(1.8f, 120.0f, 10.0f)}, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrafficAwarenessTest, ALaneAimedForIsKeptWhileItStaysFree) {
    // Halfway across, with a slow car in the lane left behind.
    const Player player{3.4f, 0.0f, 30.0f, 0.9f, 2.2f};
    const std::vector<Vehicle> traffic{Car(1.8f, 60.0f, 10.0f)};
    EXPECT_EQ(Decide(player, traffic, kTwoLanes, 5.4f).lane, 1);
    EXPECT_EQ(Decide(player, traffic, kTwoLanes).lane, 1);
    // From 3.4 the left centre is nearer, 1.6 m against 2.0 m. Position and traffic are the same
    // in this call and the next, so the aim passed in is what decides; without that a lane change
    // could turn back halfway.
    EXPECT_EQ(Decide(player, {}, kTwoLanes, 5.4f).lane, 1);
    EXPECT_EQ(Decide(player, {}, kTwoLanes, 1.8f).lane, 0);
}

TEST(TrafficAwarenessTest, WithoutLanesTheCarKeepsItsLineAndStillBrakes) {
    const Player player{2.0f, 0.0f, 30.0f, 0.9f, 2.2f};
    // The gap of 15.5 m lasts about half a second at 30 m/s. Lane -1 is no index, so whoever uses
    // the advice has to check it before looking up a lane.
    const Advice advice = Decide(player, {Car(2.0f, 20.0f, 0.0f)}, {});
    EXPECT_EQ(advice.lane, -1);
    EXPECT_FLOAT_EQ(advice.laneX, 2.0f);
    EXPECT_TRUE(advice.brake);
}

TEST(TrafficAwarenessTest, TheAdviceSaysHowLongTheChosenLaneStaysFree) {
    const Player player{1.8f, 0.0f, 30.0f, 0.9f, 2.2f};
    // -1 stands for a lane in which nobody is met, and must not be read as a very short time.
    EXPECT_FLOAT_EQ(Decide(player, {}, kTwoLanes).laneFreeFor, -1.0f);
    // Both lanes meet a slow car; the player's own is kept and meets it in (60 - 4.5) / 20 s.
    const Advice advice = Decide(player, {Car(1.8f, 60.0f, 10.0f), Car(5.4f, 61.0f, 10.0f)}, kTwoLanes);
    // The other lane would last 56.5 / 20 = 2.83 s against 2.78 s, too small a gain to leave the
    // present lane for.
    EXPECT_NEAR(advice.laneFreeFor, 55.5f / 20.0f, 1e-4f);
}

class TrafficAwarenessSceneTest : public TrafficTest::TrafficFixture {
protected:
    // A piece from `z` to `z + length` with the same-direction lanes at `xs` (lane units) and one oncoming lane.
    RoadSegment* Piece(float z, std::vector<float> xs, float length = 50.0f) {
        Engine::GameObject* go = Engine::GameObject::Create("Piece");
        go->transform()->SetPosition({0.0f, 0.0f, z});
        auto* segment = go->AddComponent<RoadSegment>();
        for (float x : xs) segment->Lanes.emplace_back(Engine::Vector3{x, 0.0f, 0.0f}, false);
        segment->Lanes.emplace_back(Engine::Vector3{-0.5f, 0.0f, 0.0f}, true);
        Engine::GameObject* end = Engine::GameObject::Create("End");
        end->SetParent(go, false);
        end->transform()->SetLocalPosition({0.0f, 0.0f, length});
        segment->connectionPoint = end->transform();
        pieces.emplace_back(segment);
        return segment;
    }
    std::vector<Engine::Ref<RoadSegment>> pieces;
};

TEST_F(TrafficAwarenessSceneTest, OnlyLanesOfTheCarsDirectionThatGoOnAheadCount) {
    // The registered scene has nothing in it, so the pieces made here are the only road.
    Engine::SceneManager::ClearRegistry();
    Engine::SceneManager::RegisterScene(0, "Road", {});
    Engine::SceneManager::LoadScene(0);
    Piece(0.0f, {0.5f, 1.5f, 2.5f});
    Piece(50.0f, {0.5f, 1.5f, 2.5f});
    Piece(100.0f, {0.5f, 1.5f});
    // Rounding to one decimal lets whole vectors be compared for equality. Lane units come back as
    // metres, 3.6 to the unit: 0.5 becomes 1.8 and 2.5 becomes 9.0.
    auto lanes = [&](float from, float to) {
        std::vector<float> out;
        for (float x : TrafficAwareness::LanesAhead(pieces, from, to)) out.push_back(std::round(x * 10.0f) / 10.0f);
        return out;
    };
    // This stretch lies on the first two pieces, which both have the third lane.
    EXPECT_EQ(lanes(10.0f, 90.0f), (std::vector<float>{1.8f, 5.4f, 9.0f}));
    // The third lane ends where the third piece starts.
    EXPECT_EQ(lanes(10.0f, 110.0f), (std::vector<float>{1.8f, 5.4f}));
    EXPECT_EQ(lanes(120.0f, 140.0f), (std::vector<float>{1.8f, 5.4f}));
    // The last piece ends at 150, and a stretch with no road under it gives an empty list, the
    // input that makes Decide answer with lane -1.
    EXPECT_TRUE(lanes(500.0f, 600.0f).empty());
}

TEST_F(TrafficAwarenessSceneTest, TheAutopilotIsToldToPassASlowCarAheadInTheRace) {
    RegisterTrafficModel();
    RegisterSegment("Plain", "22n", "22n", TrafficTest::kTwoEachWay);
    LoadRace(GameMode::NormalDrive, QuietSetup());
    pacer->speed = 25.0f;
    Frames(2);
    AICar* slow = PlaceCar(false, 1.8f, PlayerZ() + 50.0f, 1);
    AICar* oncoming = PlaceCar(true, -1.8f, PlayerZ() + 80.0f, 1);
    ASSERT_TRUE(slow && oncoming);
    Frames(1);

    const auto seen = TrafficAwareness::Observe(AICarsController::Instance()->AICars);
    // The checks below rely on the order of placing: the slow car is at index 0 and the oncoming
    // one at index 1.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[0].x, 1.8f, 1e-4f);
    EXPECT_GT(seen[0].velocityZ, 0.0f);
    EXPECT_LT(seen[1].velocityZ, 0.0f);
    EXPECT_NEAR(seen[0].halfLength, 2.2f, 1e-3f);

    const Player me = TrafficAwareness::Observe(*player);
    EXPECT_NEAR(me.speed, 25.0f, 1e-3f);
    const Advice advice = TrafficAwareness::Advise(*player, AICarsController::Instance()->AICars);
    // The slow car sits 50 m ahead in lane 0, so the free lane at 5.4 is advised. The oncoming car
    // at -1.8 is on its own side and must cause neither a lane change nor braking.
    EXPECT_EQ(advice.lane, 1);
    EXPECT_NEAR(advice.laneX, 5.4f, 1e-4f);
    EXPECT_FALSE(advice.brake);
}

}  // namespace
}  // namespace Korvane
