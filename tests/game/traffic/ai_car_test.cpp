/*
 * Drives single traffic cars through a loaded race and checks how they cruise, follow, change
 * lanes, collide and leave the road. A test places a car by hand, runs the simulation in frames of
 * 1/50 s and reads the car's state back. Obstacles at exact distances serve as the thing followed
 * or hit, and tables of cases cover the despawn distances, the following speeds and lanes that end
 * ahead. Cars come from a pool, so some tests check what a car keeps and what it loses when it is
 * copied or placed again.
 */
#include "game/traffic/ai_car.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "tests/game/traffic/traffic_test_support.h"

namespace Korvane {
namespace {

using TrafficTest::kTwoEachWay;

// Gaps between traffic cars run from front wheels to rear wheels, so an obstacle meant to be d
// metres ahead goes at Z(car) + kFront + kBack + d. For d = 8 the two centres are 10.5 m apart.
constexpr float kFront = 1.3f;  // the test model's front wheels ahead of its centre
constexpr float kBack = 1.2f;   // and its rear wheels behind it

class AICarTest : public TrafficTest::TrafficFixture {
protected:
    void SetUp() override {
        TrafficFixture::SetUp();
        RegisterTrafficModel();
        // Registered before the test itself calls LoadRace with the mode and setup it needs. In a
        // socket name the first digit counts the lanes in the player's direction and the second
        // the oncoming ones.
        RegisterSegment("Plain", "22n", "22n", kTwoEachWay);
    }

    // A despawned car still exists in the pool, so being alive means being in the spawner's list,
    // not having a valid pointer.
    static bool Live(AICar* car) {
        auto* spawner = AICarsController::Instance();
        for (const auto& c : spawner->AICars)
            if (c.Get() == car) return true;
        return false;
    }
    static float X(AICar* car) { return car->transform()->position().x; }
    static float Z(AICar* car) { return car->transform()->position().z; }

    // Runs `seconds` with the player's car keeping pace with `car`, so the two stay the same distance apart.
    void Accompany(AICar* car, double seconds) {
        // At 50 frames a second; adding 0.5 rounds to the nearest frame, so a product that lands
        // just under a whole number doesn't lose one.
        for (int i = 0; i < static_cast<int>(seconds * 50.0 + 0.5); ++i) {
            // Set anew before every frame because the car's speed changes. Cars despawn by their
            // distance from the player, so keeping pace takes that out of a long test. The clamp
            // stops the pacer from going backwards.
            pacer->speed = std::max(0.0f, car->Body->velocity().z);
            Frames(1);
        }
    }
};

TEST_F(AICarTest, APlacedCarCruisesOnTheTrafficLayerAndSpinsItsWheels) {
    // Wheels turn only in a windowed run; the next test checks that they stand still without this
    // call.
    Testing::ActAsWindowed();
    LoadRace(GameMode::NormalDrive, QuietSetup());
    AICar* car = PlaceCar(false, 1.8f, PlayerZ() + 100.0f, 2);
    ASSERT_TRUE(car);
    EXPECT_EQ(car->gameObject()->layer(), 0);
    // The traffic layer is set during the first frame, not at placement, so until then a query for
    // that layer does not find the car.
    Frames(1);
    EXPECT_EQ(car->gameObject()->layer(), AICar::kTrafficLayer);

    const float startZ = Z(car);
    const Engine::Quaternion wheel = car->Wheels[0]->localRotation();
    Seconds(5.0);
    EXPECT_GE(car->OriginalSpeed(), 8.0f);
    EXPECT_LE(car->OriginalSpeed(), 14.0f);
    EXPECT_FLOAT_EQ(car->TargetSpeed(), car->OriginalSpeed());
    EXPECT_NEAR(car->Body->velocity().z, car->Speed(), 1e-3f);
    // The slowest possible car covers 5 s x 8 m/s = 40 m; the factor 0.8 lowers the bar to 32 m.
    EXPECT_GT(Z(car) - startZ, 5.0f * 8.0f * 0.8f);
    EXPECT_NEAR(X(car), 1.8f, 1e-3f);
    EXPECT_GT(Engine::Quaternion::Angle(wheel, car->Wheels[0]->localRotation()), 1.0f);
}

TEST_F(AICarTest, HeadlessTheWheelsOfTrafficStandStill) {
    LoadRace(GameMode::NormalDrive, QuietSetup());
    AICar* car = PlaceCar(false, 1.8f, PlayerZ() + 100.0f, 2);
    ASSERT_TRUE(car);
    Frames(1);
    const Engine::Quaternion wheel = car->Wheels[0]->localRotation();
    Seconds(2.0);
    // Shows that the car really drives, so the unchanged wheels are not just those of a parked
    // car.
    EXPECT_GT(car->Speed(), 1.0f);
    EXPECT_EQ(car->Wheels[0]->localRotation(), wheel);
}

struct DespawnCase {
    const char* name;
    bool oncoming;
    float x;
    float start;     // metres ahead of the player's car
    float boundary;  // where the car leaves, relative to the player's car
};

class AICarDespawnTest : public AICarTest, public ::testing::WithParamInterface<DespawnCase> {};

TEST_P(AICarDespawnTest, CarsLeaveAtTheirDistanceFromAStandingPlayer) {
    LoadRace(GameMode::NormalDrive, QuietSetup());
    const DespawnCase& c = GetParam();
    // Estimates the piece under the car, counting 50 m per piece and capping the index at 19. A z
    // of 570 gives piece 11.
    const size_t segment = static_cast<size_t>((PlayerZ() + c.start) / 50.0f);
    AICar* car = PlaceCar(c.oncoming, c.x, PlayerZ() + c.start, std::min<size_t>(segment, 19));
    ASSERT_TRUE(car);
    float lastZ = Z(car);
    // The limit is 4500 frames, or 90 s, so a car that never leaves fails the assertion below
    // instead of looping forever. The position is read before each frame, which makes lastZ the
    // last place where the car was still active. At 14 m/s a frame covers 0.28 m, within the 0.5 m
    // tolerance.
    for (int i = 0; i < 50 * 90 && car->gameObject()->activeSelf(); ++i) {
        lastZ = Z(car);
        Frames(1);
    }
    ASSERT_FALSE(car->gameObject()->activeSelf());
    EXPECT_NEAR(lastZ - PlayerZ(), c.boundary, 0.5f);
    EXPECT_FALSE(Live(car));
}

// The oncoming car travels 80 m, from 20 m ahead to 60 m behind the player. The other starts close
// to its limit and needs only 50 m, from 550 to 600.
INSTANTIATE_TEST_SUITE_P(Table, AICarDespawnTest,
                         ::testing::Values(DespawnCase{"OncomingPassingThePlayer", true, -1.8f, 20.0f, -60.0f},
                                           DespawnCase{"OutrunningAStoppedPlayer", false, 1.8f, 550.0f, 600.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both shares are fractions of the car's OriginalSpeed, one for following a traffic car and one
// for following any other body. The acceleration is the same in both situations.
struct FollowCase {
    float d;  // front wheels to what is followed
    float trafficShare;
    float otherShare;
    float acceleration;
};

class AICarFollowingTest : public AICarTest, public ::testing::WithParamInterface<FollowCase> {
protected:
    // The wanted speed behind a standing traffic car (or another body) `d` metres ahead.
    void Measure(bool traffic, float d) {
        // The obstacle first appears 8 m ahead so that the car starts following it, and is then
        // moved to d. That way a row such as 25 m measures the wanted speed of a car that is
        // already following, whatever the distance at which following begins.
        LoadRace(GameMode::NormalDrive, QuietSetup());
        car = PlaceCar(false, 1.8f, PlayerZ() + 60.0f, 1);
        ASSERT_TRUE(car);
        // The distance to a traffic car ends at its rear wheels, behind its centre; for any other
        // body it ends at the body's own position, so nothing is added.
        const float rear = traffic ? kBack : 0.0f;
        Engine::GameObject* ahead = Obstacle({1.8f, 0.0f, Z(car) + kFront + rear + 8.0f}, traffic);
        Frames(2);
        ASSERT_TRUE(car->IsWaitingForForwardCar());
        EXPECT_EQ(car->WaitingAiCar() != nullptr, traffic);
        // Z(car) is read again because the car has moved during the two frames.
        ahead->transform()->SetPosition({1.8f, 0.0f, Z(car) + kFront + rear + d});
        Frames(1);
        ASSERT_TRUE(car->IsWaitingForForwardCar());
        EXPECT_NEAR(car->DistanceToWaitingCar(), d, 1e-3f);
    }
    AICar* car = nullptr;
};

TEST_P(AICarFollowingTest, BehindATrafficCarTheSpeedFallsFromTwentyMetresToAStopAtFive) {
    // Above 5 m the share is d / 20, limited to 1: 5.1 m gives 0.255, 19 m gives 0.95 and 25 m
    // gives 1. Below 5 m it drops straight to 0, not along the same line.
    Measure(true, GetParam().d);
    EXPECT_NEAR(car->TargetSpeed(), GetParam().trafficShare * car->OriginalSpeed(), 1e-3f);
    EXPECT_FLOAT_EQ(car->Acceleration(), GetParam().acceleration);
}

TEST_P(AICarFollowingTest, BehindAnythingElseTheCarKeepsFullSpeedDownToTenMetres) {
    // There is no ramp here: the share is 0 at 9.9 m and 1 at 10.1 m.
    Measure(false, GetParam().d);
    EXPECT_NEAR(car->TargetSpeed(), GetParam().otherShare * car->OriginalSpeed(), 1e-3f);
    EXPECT_FLOAT_EQ(car->Acceleration(), GetParam().acceleration);
}

// Rows sit 0.1 m either side of the places where a rule changes: 5 m for stopping behind traffic,
// 7 m where the acceleration goes from 10 to 2, and 10 m for other bodies. The pair around 15 m
// confirms that nothing changes there.
INSTANTIATE_TEST_SUITE_P(Distances, AICarFollowingTest,
                         ::testing::Values(FollowCase{3.0f, 0.0f, 0.0f, 10.0f}, FollowCase{4.9f, 0.0f, 0.0f, 10.0f},
                                           FollowCase{5.1f, 0.255f, 0.0f, 10.0f}, FollowCase{6.9f, 0.345f, 0.0f, 10.0f},
                                           FollowCase{7.1f, 0.355f, 0.0f, 2.0f}, FollowCase{9.9f, 0.495f, 0.0f, 2.0f},
                                           FollowCase{10.1f, 0.505f, 1.0f, 2.0f}, FollowCase{14.9f, 0.745f, 1.0f, 2.0f},
                                           FollowCase{15.1f, 0.755f, 1.0f, 2.0f}, FollowCase{19.0f, 0.95f, 1.0f, 2.0f},
                                           FollowCase{25.0f, 1.0f, 1.0f, 2.0f}));

TEST_F(AICarTest, ACarCatchingUpWithAStandingTrafficCarStopsBehindIt) {
    LoadRace(GameMode::NormalDrive, QuietSetup());
    AICar* car = PlaceCar(false, 1.8f, PlayerZ() + 60.0f, 1);
    ASSERT_TRUE(car);
    Obstacle({1.8f, 0.0f, Z(car) + kFront + kBack + 11.0f}, true);
    Seconds(10.0);
    EXPECT_TRUE(car->gameObject()->activeSelf());
    EXPECT_TRUE(car->IsWaitingForForwardCar());
    EXPECT_LT(car->Speed(), 0.1f);
    // The wanted speed becomes zero only inside 5 m, so the car comes to rest somewhat closer than
    // that; the lower bound grants it 1.5 m for braking.
    EXPECT_GT(car->DistanceToWaitingCar(), 3.5f);
    EXPECT_LE(car->DistanceToWaitingCar(), 5.0f);
}

TEST_F(AICarTest, FollowingEndsWhenWhatIsFollowedLeavesTheLane) {
    LoadRace(GameMode::NormalDrive, QuietSetup());
    AICar* car = PlaceCar(false, 1.8f, PlayerZ() + 60.0f, 1);
    ASSERT_TRUE(car);
    Engine::GameObject* ahead = Obstacle({1.8f, 0.0f, Z(car) + kFront + kBack + 8.0f}, true);
    Frames(2);
    ASSERT_TRUE(car->IsWaitingForForwardCar());
    // x = 5.4 is the centre of the neighbouring lane, so the car's own lane is now free.
    ahead->transform()->SetPosition({5.4f, 0.0f, Z(car) + kFront + kBack + 8.0f});
    Frames(2);
    EXPECT_FALSE(car->IsWaitingForForwardCar());
    EXPECT_EQ(car->WaitTransform(), nullptr);
    // The last distance, taken across the lanes, stays.
    EXPECT_GT(car->DistanceToWaitingCar(), 7.5f);
    // With 3.6 m sideways and 8 m ahead the straight line is about 8.8 m, which explains the upper
    // bound.
    EXPECT_LT(car->DistanceToWaitingCar(), 9.0f);
}

TEST_F(AICarTest, ACarPlacedIntoAnotherDespawnsAtOnceWhileTheOtherStays) {
    LoadRace(GameMode::NormalDrive, QuietSetup());
    AICar* first = PlaceCar(false, 1.8f, PlayerZ() + 100.0f, 2);
    ASSERT_TRUE(first);
    // Lets the first car outlive the 0.2 s in which a collision counts against a newly placed car,
    // so that only the second one is new when they overlap.
    Seconds(0.5);
    AICar* second = PlaceCar(false, 1.8f, Z(first), 2);
    ASSERT_TRUE(second);
    // The pooled car is in use, so the second must be a different object; otherwise the checks
    // below would contradict each other.
    ASSERT_NE(second, first);
    Frames(3);
    EXPECT_FALSE(second->gameObject()->activeSelf());
    EXPECT_FALSE(Live(second));
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_TRUE(Live(first));
}

TEST_F(AICarTest, ACarThatRunsIntoTrafficJustAfterItsPlacementDespawns) {
    LoadRace(GameMode::NormalDrive, QuietSetup());
    AICar* car = PlaceCar(false, 1.8f, PlayerZ() + 100.0f, 2);
    ASSERT_TRUE(car);
    // Bodies 0.3 m apart: the contact comes a few steps after the placement, well inside 0.2 s.
    Obstacle({1.8f, 0.0f, Z(car) + 4.4f + 0.3f}, true);
    // At 10 m/s the 0.3 m gap closes in 0.03 s, about two of the ten frames run here.
    Seconds(0.2);
    EXPECT_FALSE(car->gameObject()->activeSelf());
    EXPECT_FALSE(Live(car));
}

TEST_F(AICarTest, LaneChangesStopAdvancingOnceTheCarHasSpentTwentySecondsInThem) {
    LoadRace(GameMode::NormalDrive, QuietSetup());
    AICar* car = PlaceCar(false, 1.8f, PlayerZ() + 150.0f, 3);
    ASSERT_TRUE(car);
    RoadSegment* segment = car->CurrentSegment();
    const RoadLane* lanes[2] = {&segment->Lanes[0], &segment->Lanes[1]};

    // Lane 1 lies at the larger x, so the right signals light up. The lane number switches at
    // once, long before the car gets there.
    car->ChangeLane(lanes[1]);
    EXPECT_TRUE(car->IsBlinking());
    EXPECT_TRUE(car->RightTurnSignals()[0]->activeSelf());
    EXPECT_FALSE(car->LeftTurnSignals()[0]->activeSelf());
    EXPECT_EQ(car->CurrentLaneNumber, 1);

    int target = 1;
    float remaining = 0.0f;
    // Sends the car back and forth between the two lanes until its changes have used up 20 s in
    // total. The time adds up over the changes rather than starting again with each of them, and
    // the limit of six keeps the loop finite.
    for (int change = 0; change < 6 && car->ElapsedTime() < 20.0f; ++change) {
        if (change > 0) {
            target = 1 - target;
            car->ChangeLane(lanes[target]);
        }
        // Blinking marks a change in progress. The cap of 25 s lies above the 20 s budget, so
        // running into it means the change did not end as it should.
        for (int i = 0; i < 50 * 25 && car->IsBlinking(); ++i) Frames(1);
        ASSERT_FALSE(car->IsBlinking());
        // How far the car is from the centre of the lane it was heading for: lane 1 has offset
        // 1.5, so its centre is at 1.5 x 3.6 = 5.4.
        remaining = std::fabs(X(car) - lanes[target]->Offset().x * StaticData::laneSize);
    }
    // Time advances in steps of 0.02 s, so the total may overshoot 20 by part of a frame.
    EXPECT_NEAR(car->ElapsedTime(), 20.0f, 0.03f);
    // The change that used up the budget ended short of its lane.
    EXPECT_GT(remaining, 0.25f);
    EXPECT_FALSE(car->RightTurnSignals()[0]->activeSelf());
    EXPECT_FALSE(car->LeftTurnSignals()[0]->activeSelf());

    const float x = X(car);
    // With the budget spent, a further request ends within two frames and leaves the car
    // practically where it was.
    car->ChangeLane(lanes[1 - target]);
    Frames(2);
    EXPECT_FALSE(car->IsBlinking());
    EXPECT_LT(std::fabs(X(car) - x), 0.1f);
}

TEST_F(AICarTest, TheLaneChangedToReadsEmptyOnceItsSegmentIsGone) {
    LoadRace(GameMode::NormalDrive, QuietSetup());
    // A piece made by hand can be destroyed without touching the road the race is running on.
    Engine::GameObject* piece = Engine::GameObject::Create("Piece");
    piece->transform()->SetPosition({0.0f, 0.0f, 300.0f});
    auto* segment = piece->AddComponent<RoadSegment>();
    segment->Lanes = {RoadLane({0.5f, 0, 0}, false), RoadLane({1.5f, 0, 0}, false)};
    AICar* car = PlaceCar(false, 1.8f, 310.0f, 3);
    ASSERT_TRUE(car);
    car->Initialize(0, false, segment, 100.0f, 100.0f, 1.0f);
    car->ChangeLane(1);
    EXPECT_EQ(car->CurrentLane(), &segment->Lanes[1]);
    EXPECT_EQ(car->CurrentLaneNumber, 1);

    // A recycled piece's lanes may be given the freed addresses: the car must not take them for its lane.
    Engine::Object::Destroy(piece);
    Frames(1);
    // A lane lives inside its segment's own list, so a pointer from CurrentLane is good only while
    // that segment exists. Callers have to expect null afterwards.
    EXPECT_EQ(car->CurrentLane(), nullptr);
}

TEST_F(AICarTest, APoolCopyStartsAsANewCarNotAsTheCarItCopies) {
    LoadRace(GameMode::NormalDrive, QuietSetup());
    AICar* original = PlaceCar(false, 1.8f, PlayerZ() + 60.0f, 1);
    ASSERT_TRUE(original);
    // Gives the original as much state of its own as possible: it follows something, is partway
    // through a lane change and no longer has its starting speed. The assertions below confirm
    // this, since a copy of an untouched car would pass the later checks without proving anything.
    Obstacle({1.8f, 0.0f, Z(original) + kFront + 12.0f}, false);
    Frames(2);
    original->ChangeLane(1);
    Frames(10);
    ASSERT_TRUE(original->IsWaitingForForwardCar());
    ASSERT_GT(original->DistanceToWaitingCar(), 0.0f);
    ASSERT_GT(original->ElapsedTime(), 0.0f);
    ASSERT_NE(original->CurrentLane(), nullptr);
    ASSERT_NE(original->Speed(), 10.0f);

    // The only pooled car is in use, so the pool grows by a copy of it.
    AICar* copy = PlaceCar(false, 5.4f, PlayerZ() + 120.0f, 2);
    ASSERT_TRUE(copy);
    ASSERT_NE(copy, original);
    EXPECT_FLOAT_EQ(copy->Speed(), 10.0f);
    EXPECT_FLOAT_EQ(copy->ElapsedTime(), 0.0f);
    EXPECT_EQ(copy->CurrentLane(), nullptr);
    EXPECT_FALSE(copy->IsWaitingForForwardCar());
    EXPECT_EQ(copy->WaitTransform(), nullptr);
    EXPECT_FLOAT_EQ(copy->DistanceToWaitingCar(), 0.0f);
    EXPECT_FALSE(copy->HasLaneChangeRoutine());
    EXPECT_FALSE(copy->IsBlinking());
    // The segment comes from the copy's own placement; the original was placed on segment 1.
    EXPECT_EQ(copy->CurrentSegment(), Segment(2));
    // The set-up is carried over, pointing at the copy's own parts.
    EXPECT_EQ(copy->Body->gameObject(), copy->gameObject());
    EXPECT_EQ(copy->Wheels.size(), 4u);
    EXPECT_FLOAT_EQ(copy->BodyExtraWidth, 0.2f);
}

TEST_F(AICarTest, ACarThatNeverFollowedAnythingNeverChangesLaneByItself) {
    auto setup = QuietSetup();
    // Equal bounds leave a random delay no choice but 0.5 s.
    setup->minAutoChangeLaneDelay = setup->maxAutoChangeLaneDelay = 0.5f;
    LoadRace(GameMode::NormalDrive, setup);
    AICar* car = PlaceCar(false, 1.8f, PlayerZ() + 20.0f, 0);
    ASSERT_TRUE(car);
    // Twenty times the delay, ample time for a lane change if one were going to happen.
    Accompany(car, 10.0);
    // Zero marks a car that has not followed anything. Such a car does not change lane on its own,
    // while the next test shows one with a leftover distance doing so.
    EXPECT_FLOAT_EQ(car->DistanceToWaitingCar(), 0.0f);
    EXPECT_FALSE(car->HasLaneChangeRoutine());
    EXPECT_NEAR(X(car), 1.8f, 1e-3f);
}

TEST_F(AICarTest, AfterFollowingACarChangesLaneOnceAndThenNoMoreUntilPlacedAgain) {
    auto setup = QuietSetup();
    setup->minAutoChangeLaneDelay = setup->maxAutoChangeLaneDelay = 0.5f;
    LoadRace(GameMode::NormalDrive, setup);
    AICar* car = PlaceCar(false, 1.8f, PlayerZ() + 20.0f, 0);
    ASSERT_TRUE(car);
    Engine::GameObject* ahead = Obstacle({1.8f, 0.0f, Z(car) + kFront + 12.0f}, false);
    Frames(2);
    ASSERT_TRUE(car->IsWaitingForForwardCar());
    // Following ends when the obstacle disappears, but the distance last measured remains, and the
    // car goes on to change lane.
    ahead->SetActive(false);
    Frames(1);
    ASSERT_FALSE(car->IsWaitingForForwardCar());
    EXPECT_GT(car->DistanceToWaitingCar(), 8.0f);

    Accompany(car, 12.0);
    EXPECT_TRUE(car->HasLaneChangeRoutine());
    // The only neighbour of its direction.
    EXPECT_NEAR(X(car), 5.4f, 0.3f);
    // The first lane is free, yet the car stays in the second: one change of its own per
    // placement.
    Accompany(car, 10.0);
    EXPECT_NEAR(X(car), 5.4f, 0.3f);

    car->Destroy();
    // Destroy returns the car to the pool, so the same object is handed out again, now in the
    // outer lane and with its lane change routine cleared.
    EXPECT_EQ(PlaceCar(false, 5.4f, PlayerZ() + 20.0f, 0), car);
    EXPECT_FALSE(car->HasLaneChangeRoutine());
    Accompany(car, 10.0);
    // The obstacle is still inactive, so the car has followed nothing since this placement. It
    // changes lane all the same, on what it kept from its earlier use.
    EXPECT_NEAR(X(car), 1.8f, 0.3f);
}

struct LaneDropCase {
    const char* name;
    bool oncoming;
    int lane;
    const char* neighbourSocket;  // the next piece's end socket, or the previous piece's start socket for oncoming cars
    int expectedLane;             // -1: no lane change
};

class AICarLaneDropTest : public AICarTest, public ::testing::WithParamInterface<LaneDropCase> {};

TEST_P(AICarLaneDropTest, ACarOnALaneThatEndsAheadMovesToTheOutermostLaneThatGoesOn) {
    LoadRace(GameMode::NormalDrive, QuietSetup());
    const LaneDropCase& c = GetParam();
    // Builds a piece with three lanes in the player's direction and one oncoming. The sockets are
    // set separately from the lanes, which lets a row announce fewer lanes on a neighbour without
    // changing the piece the car is on.
    auto piece = [](const char* name, float z, const char* start, const char* end) {
        Engine::GameObject* go = Engine::GameObject::Create(name);
        go->transform()->SetPosition({0.0f, 0.0f, z});
        auto* segment = go->AddComponent<RoadSegment>();
        segment->startSocket = start;
        segment->endSocket = end;
        segment->Lanes = {RoadLane({0.5f, 0, 0}, false), RoadLane({1.5f, 0, 0}, false), RoadLane({2.5f, 0, 0}, false),
                          RoadLane({-0.5f, 0, 0}, true)};
        return segment;
    };
    // Oncoming cars drive towards the previous piece, so they meet its start socket, where the
    // others look at the end socket of the next one. The row's socket goes to whichever piece lies
    // ahead.
    RoadSegment* previous = piece("Previous", 150.0f, c.oncoming ? c.neighbourSocket : "32n", "32n");
    RoadSegment* current = piece("Current", 200.0f, "32n", "32n");
    RoadSegment* next = piece("Next", 250.0f, "32n", c.oncoming ? "32n" : c.neighbourSocket);
    // In this row the pieces stay unlinked, so its "12n" socket can have no effect and the car
    // keeps its lane.
    if (std::string(c.name) != "NoNeighbour") {
        current->SetPreviousSegment(previous);
        current->SetNextSegment(next);
    }
    AICar* car = PlaceCar(c.oncoming, c.oncoming ? -1.8f : 9.0f, 210.0f, 3);
    ASSERT_TRUE(car);
    // The placement above only supplies a car; this call puts it on the row's lane and piece. The
    // decision falls within the call, as no frame runs before the checks.
    car->Initialize(c.lane, c.oncoming, current, 100.0f, 100.0f, 1.0f);
    EXPECT_EQ(car->HasLaneChangeRoutine(), c.expectedLane >= 0);
    EXPECT_EQ(car->CurrentLaneNumber, c.expectedLane >= 0 ? c.expectedLane : c.lane);
}

// With n lanes going on, a car whose lane number is n or more moves to n - 1. Lane 2 meeting "22n"
// goes to 1 and meeting "12n" goes to 0, whereas lane 1 meeting "22n" stays. "02n" leaves no lane
// to move to, so nothing happens.
INSTANTIATE_TEST_SUITE_P(Table, AICarLaneDropTest,
                         ::testing::Values(LaneDropCase{"OutermostLaneEnds", false, 2, "22n", 1},
                                           LaneDropCase{"InnerLaneGoesOn", false, 1, "22n", -1},
                                           LaneDropCase{"DownToOneLane", false, 2, "12n", 0},
                                           LaneDropCase{"SameCount", false, 2, "32n", -1},
                                           LaneDropCase{"NoNeighbour", false, 2, "12n", -1},
                                           LaneDropCase{"NoLanesOfItsDirection", false, 1, "02n", -1},
                                           LaneDropCase{"OncomingReadsThePreviousStart", true, 1, "31n", 0},
                                           LaneDropCase{"OncomingLaneGoesOn", true, 1, "32n", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Korvane
