/*
 * Checks the spawner that fills the road with traffic: which models it pools, how its intervals
 * depend on the road setup, the game mode and the elapsed time, and what stops a wave. A test
 * registers segments, loads a race, sets the speed of the player's car and runs frames, then
 * compares the list of live cars with the running total of placements. Where counts matter the
 * intervals are fixed, and where lanes matter a car is placed directly instead of waiting for a
 * wave.
 */
#include "game/traffic/ai_cars_controller.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "tests/game/traffic/traffic_test_support.h"

namespace Korvane {
namespace {

using TrafficTest::kTwoEachWay;
using TrafficTest::Lane;

// The traffic model is shared by the tests, while segments are left to each of them because one
// needs a road without oncoming lanes. Both are registered before LoadRace.
class AICarsControllerTest : public TrafficTest::TrafficFixture {
protected:
    void SetUp() override {
        TrafficFixture::SetUp();
        RegisterTrafficModel();
    }

    // A setup with fixed intervals: same-direction waves every `sameLane` s, oncoming every `oncoming` s.
    static std::shared_ptr<RoadScriptableSetup> FixedIntervals(float sameLane, float oncoming) {
        auto setup = std::make_shared<RoadScriptableSetup>();
        // Equal minimum and maximum leave the random interval a single value. A value of 1e6 s in
        // effect switches that direction off.
        setup->minCarSameLaneSpawnDelay = setup->maxCarSameLaneSpawnDelay = sameLane;
        setup->minCarOppositeLaneSpawnDelay = setup->maxCarOppositeLaneSpawnDelay = oncoming;
        // The targets match the starting bounds, so the change over time towards them alters
        // nothing.
        setup->minCarSameLaneTargetSpawnDelay = setup->maxCarSameLaneTargetSpawnDelay = sameLane;
        setup->minCarOppositeLaneTargetSpawnDelay = setup->maxCarOppositeLaneTargetSpawnDelay = oncoming;
        return setup;
    }

    // Live same-direction cars that the spawner placed (cars added by hand have no segment).
    int SameDirectionPlaced() const {
        // The reference is tested before it is used, since an entry in the list may be empty.
        return static_cast<int>(std::count_if(spawner->AICars.begin(), spawner->AICars.end(), [](const Engine::Ref<AICar>& car) {
            return car && !car->OnOppositeLane && car->CurrentSegment();
        }));
    }

    int Oncoming() const {
        return static_cast<int>(std::count_if(spawner->AICars.begin(), spawner->AICars.end(),
                                              [](const Engine::Ref<AICar>& car) { return car && car->OnOppositeLane; }));
    }
};

TEST_F(AICarsControllerTest, LoadingPoolsTrafficModelsWithoutTheirCarController) {
    // Passing false registers a model that is not for traffic; the pool size of 1 below shows that
    // it was left out.
    RegisterTrafficModel("Not Traffic", false);
    RegisterSegment("Plain", "22n", "22n", kTwoEachWay);
    LoadRace(GameMode::NormalDrive, QuietSetup());
    Frames(1);

    const auto& pool = spawner->Pooler().Pool();
    ASSERT_EQ(pool.size(), 1u);
    Engine::GameObject* pooled = pool[0].Get();
    EXPECT_FALSE(pooled->activeSelf());
    // A pooled car is driven by AICar, so the controller that came with the model must be gone.
    EXPECT_EQ(pooled->GetComponent<CarController>(), nullptr);
    AICar* car = pooled->GetComponent<AICar>();
    ASSERT_TRUE(car);
    EXPECT_TRUE(car->Body);
    EXPECT_EQ(car->Wheels.size(), 4u);
    EXPECT_FLOAT_EQ(car->BodyExtraWidth, 0.2f);
    // Names are matched ignoring case.
    EXPECT_EQ(car->LeftTurnSignals().size(), 2u);
    EXPECT_EQ(car->RightTurnSignals().size(), 1u);
    EXPECT_TRUE(spawner->AICars.empty());
}

TEST_F(AICarsControllerTest, APlayerStandingStillForAMinuteGetsNoTrafficAndNoIntervalTimePasses) {
    RegisterSegment("Plain", "22n", "22n", kTwoEachWay);
    LoadRace(GameMode::NormalDrive, FixedIntervals(2.0f, 1e6f));
    pacer->speed = 0.8f;  // 2.9 km/h
    Seconds(60.0);
    EXPECT_EQ(AICarsController::TrafficPlaced(), 0);
    EXPECT_TRUE(spawner->AICars.empty());

    // Had the minute counted towards the interval, the first wave would come at once.
    pacer->speed = 1.0f;
    // The 2 s interval takes 100 frames, the least that may pass before the first car. Waves can
    // place nothing, so the wait may last several intervals, and the limit of 2000 frames keeps
    // the loop from running forever.
    int framesToFirstCar = 0;
    while (AICarsController::TrafficPlaced() == 0 && framesToFirstCar < 2000) {
        Frames(1);
        ++framesToFirstCar;
    }
    EXPECT_GE(framesToFirstCar, 100);
    EXPECT_LT(framesToFirstCar, 2000);
}

struct ThinningCase {
    GameMode mode;
    float min, max;
};

class AICarsControllerThinningTest : public AICarsControllerTest, public ::testing::WithParamInterface<ThinningCase> {};

TEST_P(AICarsControllerThinningTest, FreeRoamingMakesTheIntervalsThirtyTimesLonger) {
    RegisterSegment("Plain", "22n", "22n", kTwoEachWay);
    // An untouched setup has intervals from 0.5 to 1 s. Free roaming multiplies them by 30, giving
    // 15 to 30 s, and the other two modes use them as they are.
    LoadRace(GetParam().mode, std::make_shared<RoadScriptableSetup>());
    EXPECT_FLOAT_EQ(spawner->minSameLaneCarSpawn, GetParam().min);
    EXPECT_FLOAT_EQ(spawner->maxSameLaneCarSpawn, GetParam().max);
    EXPECT_FLOAT_EQ(spawner->minOppositeLaneCarSpawn, GetParam().min);
    EXPECT_FLOAT_EQ(spawner->maxOppositeLaneCarSpawn, GetParam().max);
    // The targets are not thinned.
    EXPECT_FLOAT_EQ(spawner->minTargetSameLaneCarSpawn, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Modes, AICarsControllerThinningTest,
                         ::testing::Values(ThinningCase{GameMode::FreeRoaming, 15.0f, 30.0f},
                                           ThinningCase{GameMode::NormalDrive, 0.5f, 1.0f},
                                           ThinningCase{GameMode::TimeAttack, 0.5f, 1.0f}));

TEST_F(AICarsControllerTest, WithoutARoadSetupTheFallbacksApply) {
    RegisterSegment("Plain", "22n", "22n", kTwoEachWay);
    LoadRace(GameMode::NormalDrive);
    // The same 0.1 and 1.5 as the spawn delays in StaticData, which stand in when a race has no
    // road setup.
    EXPECT_FLOAT_EQ(spawner->minSameLaneCarSpawn, 0.1f);
    EXPECT_FLOAT_EQ(spawner->maxSameLaneCarSpawn, 1.5f);
    EXPECT_FLOAT_EQ(spawner->minOppositeLaneCarSpawn, 0.1f);
    EXPECT_FLOAT_EQ(spawner->maxOppositeLaneCarSpawn, 1.5f);
    EXPECT_FLOAT_EQ(spawner->StaticDelayDuration, 120.0f);
    EXPECT_FLOAT_EQ(spawner->ChangingToTargetDelayDuration, 80.0f);
    EXPECT_FLOAT_EQ(spawner->spawnZPositionOffset, 50.0f);
    EXPECT_FLOAT_EQ(spawner->minZOffset, 35.0f);
    EXPECT_FLOAT_EQ(spawner->maxZOffset, 50.0f);
    EXPECT_FLOAT_EQ(spawner->minLaneAutoChangeDelay, 13.0f);
    EXPECT_FLOAT_EQ(spawner->maxLaneAutoChangeDelay, 30.0f);
}

// The expected bounds hold for both directions, as the setup starts them with equal values.
struct RampCase {
    GameMode mode;
    float sceneSeconds;
    float min, max;
};

class AICarsControllerRampTest : public AICarsControllerTest, public ::testing::WithParamInterface<RampCase> {};

TEST_P(AICarsControllerRampTest, BoundsHoldThenFallLinearlyToTheTargets) {
    RegisterSegment("Plain", "22n", "22n", kTwoEachWay);
    LoadRace(GetParam().mode, std::make_shared<RoadScriptableSetup>());
    // One frame of 1/50 s brings the scene time to the row's value.
    spawner->SpawnElapsedTime = GetParam().sceneSeconds - 0.02f;
    Frames(1);
    EXPECT_NEAR(spawner->minSameLaneCarSpawn, GetParam().min, 1e-4f);
    EXPECT_NEAR(spawner->maxSameLaneCarSpawn, GetParam().max, 1e-4f);
    EXPECT_NEAR(spawner->minOppositeLaneCarSpawn, GetParam().min, 1e-4f);
    EXPECT_NEAR(spawner->maxOppositeLaneCarSpawn, GetParam().max, 1e-4f);
}

// The bounds hold for 120 s and then fall to zero over 80 s. At 140 s a quarter of the fall is
// done, so 0.5 to 1 becomes 0.375 to 0.75; at 160 s they are halved, and from 200 s on they stay
// at the target. In TimeAttack they do not move.
INSTANTIATE_TEST_SUITE_P(Table, AICarsControllerRampTest,
                         ::testing::Values(RampCase{GameMode::NormalDrive, 1.0f, 0.5f, 1.0f},
                                           RampCase{GameMode::NormalDrive, 119.9f, 0.5f, 1.0f},
                                           RampCase{GameMode::NormalDrive, 140.0f, 0.375f, 0.75f},
                                           RampCase{GameMode::NormalDrive, 160.0f, 0.25f, 0.5f},
                                           RampCase{GameMode::NormalDrive, 200.0f, 0.0f, 0.0f},
                                           RampCase{GameMode::NormalDrive, 500.0f, 0.0f, 0.0f},
                                           RampCase{GameMode::TimeAttack, 160.0f, 0.5f, 1.0f},
                                           RampCase{GameMode::TimeAttack, 500.0f, 0.5f, 1.0f}));

TEST_F(AICarsControllerTest, TheRampCountsSceneTimeFromCreationCountdownIncluded) {
    RegisterSegment("Plain", "22n", "22n", kTwoEachWay);
    LoadRace(GameMode::NormalDrive, std::make_shared<RoadScriptableSetup>());
    Seconds(3.0);
    // Seconds(3.0) accounts for 150 frames; the extra 0.02 s is one more frame counted since the
    // spawner was created.
    EXPECT_NEAR(spawner->SpawnElapsedTime, 3.02f, 1e-3f);
}

// Waves are told apart by their gaps: placements of one wave lie at most 3 frames apart, waves 2 s apart.
TEST_F(AICarsControllerTest, AWaveOnFourLanesMakesZeroToThreeAttemptsThatEachPlaceWithProbability61In101) {
    RegisterSegment("Plain", "22n", "22n", kTwoEachWay);
    LoadRace(GameMode::NormalDrive, FixedIntervals(2.0f, 1e6f));
    pacer->speed = 1.0f;
    const int frames = 10000;
    std::vector<int> waves;
    // The starting value far in the past makes the first placement open a wave, so waves.back() is
    // never called on an empty list.
    int last = 0, lastPlacementFrame = -1000;
    for (int f = 0; f < frames; ++f) {
        Frames(1);
        const int placed = AICarsController::TrafficPlaced();
        for (; last < placed; ++last) {
            // A gap of 25 frames falls well between the 3 frames within a wave and the roughly 100
            // between waves.
            if (f - lastPlacementFrame > 25) waves.push_back(0);
            ++waves.back();
            lastPlacementFrame = f;
        }
    }
    ASSERT_FALSE(waves.empty());
    // Three is both reached and never exceeded.
    EXPECT_EQ(*std::max_element(waves.begin(), waves.end()), 3);
    // A cycle is the 2 s interval, the 0.02 s wait and the wave's own 0 to 9 frames.
    const double wavesRun = frames / 105.0;
    // A wave that places nothing leaves no entry in the list. With 0 to 3 attempts equally likely,
    // about 40 % of waves are like that, so the number recorded must stay clearly below the number
    // run.
    EXPECT_LT(static_cast<double>(waves.size()), wavesRun * 0.85);
    const double perWave = AICarsController::TrafficPlaced() / wavesRun;
    // On average 1.5 attempts, each succeeding with probability 0.604, give about 0.91 cars per
    // wave. The tolerance allows for the randomness of some 95 waves.
    EXPECT_NEAR(perWave, 1.5 * 61.0 / 101.0, 0.25);
    EXPECT_EQ(Oncoming(), 0);
}

TEST_F(AICarsControllerTest, FiftyLiveCarsPauseSameDirectionTrafficButNotOncomingTraffic) {
    RegisterSegment("Plain", "22n", "22n", kTwoEachWay);
    LoadRace(GameMode::NormalDrive, FixedIntervals(0.1f, 0.1f));
    std::vector<Engine::Ref<AICar>> parked;
    // Fills the live list up to the limit with cars far to the side of the road. They have no
    // segment, so SameDirectionPlaced does not count them.
    for (int i = 0; i < spawner->maxCarsCount; ++i) {
        Engine::GameObject* go = Engine::GameObject::Create("Parked");
        go->transform()->SetPosition({100.0f, 0.0f, 200.0f});
        parked.emplace_back(go->AddComponent<AICar>());
        spawner->Add(parked.back().Get());
    }
    pacer->speed = 1.0f;
    Seconds(5.0);
    EXPECT_GT(AICarsController::TrafficPlaced(), 0);
    // Together with the line above, this means that the cars placed so far were oncoming ones.
    EXPECT_EQ(SameDirectionPlaced(), 0);

    // Destroying the parked cars takes them off the live list, which brings the count back under
    // the limit.
    for (auto& car : parked) car->Destroy();
    // Oncoming waves are stretched out of the way, leaving the freed places to same-direction
    // traffic.
    spawner->minOppositeLaneCarSpawn = spawner->maxOppositeLaneCarSpawn = 1e6f;
    Seconds(5.0);
    EXPECT_GT(SameDirectionPlaced(), 0);
}

struct CheckLineCase {
    int layer;
    bool cancels;
};

class AICarsControllerCheckLineTest : public AICarsControllerTest, public ::testing::WithParamInterface<CheckLineCase> {};

TEST_P(AICarsControllerCheckLineTest, AnythingOnTheTrafficLayerAtTheCheckLineCancelsWholeWaves) {
    RegisterSegment("Plain", "22n", "22n", kTwoEachWay);
    LoadRace(GameMode::NormalDrive, FixedIntervals(0.5f, 0.5f));
    // Long enough to sit on the check line for the whole test; narrow, off the lanes, inside the 15 m box.
    Engine::GameObject* blocker = Obstacle({12.0f, 0.0f, PlayerZ() + 50.0f}, false, {0.5f, 1.0f, 40.0f});
    // The same obstacle serves both rows; the layer alone decides whether it blocks.
    blocker->SetLayer(GetParam().layer);
    // The player covers 15 m in the 15 s below and the check line moves along, which is why the
    // blocker is long.
    pacer->speed = 1.0f;
    Seconds(15.0);
    if (GetParam().cancels)
        EXPECT_EQ(AICarsController::TrafficPlaced(), 0);
    else
        EXPECT_GT(AICarsController::TrafficPlaced(), 5);
}

INSTANTIATE_TEST_SUITE_P(Layers, AICarsControllerCheckLineTest,
                         ::testing::Values(CheckLineCase{AICar::kTrafficLayer, true}, CheckLineCase{0, false}));

TEST_F(AICarsControllerTest, ARoadWithoutOncomingLanesGetsNoOncomingCarsAndKeepsSpawning) {
    RegisterSegment("One Way", "22n", "22n", {{0.5f, false}, {1.5f, false}});
    LoadRace(GameMode::NormalDrive, FixedIntervals(1.0f, 0.1f));
    // Compared with the count after loading rather than with zero, so messages from the loading
    // itself do not matter.
    const size_t errors = Engine::Log::Errors().size();
    pacer->speed = 1.0f;
    Seconds(10.0);
    EXPECT_EQ(Oncoming(), 0);
    const int early = AICarsController::TrafficPlaced();
    EXPECT_GT(early, 0);
    Seconds(10.0);
    // Oncoming attempts come due every 0.1 s and find no lane. The total still grows in the second
    // ten seconds, so they do not stall the same-direction waves.
    EXPECT_GT(AICarsController::TrafficPlaced(), early);
    EXPECT_EQ(Engine::Log::Errors().size(), errors);
}

struct PlacementCase {
    const char* start;
    const char* end;
    std::vector<Lane> lanes;
    bool oncoming;
    bool placed;
};

class AICarsControllerPlacementTest : public AICarsControllerTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(AICarsControllerPlacementTest, CarsGoOnALaneOfTheirDirectionFacingTheirWay) {
    RegisterSegment("Plain", "22n", "22n", kTwoEachWay);
    LoadRace(GameMode::NormalDrive, QuietSetup());
    const PlacementCase& c = GetParam();
    // A separate piece at z = 300 gets the sockets and lanes of the row, independent of the road
    // that was loaded.
    Engine::GameObject* go = Engine::GameObject::Create("Piece");
    go->transform()->SetPosition({0.0f, 0.0f, 300.0f});
    auto* piece = go->AddComponent<RoadSegment>();
    piece->startSocket = c.start;
    piece->endSocket = c.end;
    for (const Lane& lane : c.lanes) piece->Lanes.emplace_back(Engine::Vector3{lane.x, 0.0f, 0.0f}, lane.opposite);

    AICar* car = spawner->InstantiateAICar(c.oncoming, 0, piece);
    ASSERT_EQ(car != nullptr, c.placed);
    if (!car) {
        // A refused placement must leave no trace in the live list.
        EXPECT_TRUE(spawner->AICars.empty());
        return;
    }
    const Engine::Vector3 p = car->transform()->position();
    // The spawner may choose among several lanes, so any lane of the right direction is accepted,
    // at its offset times laneSize.
    const bool onALane = std::any_of(c.lanes.begin(), c.lanes.end(), [&](const Lane& lane) {
        return lane.opposite == c.oncoming && std::fabs(p.x - lane.x * StaticData::laneSize) < 1e-4f;
    });
    EXPECT_TRUE(onALane) << p.x;
    EXPECT_FLOAT_EQ(p.z, 300.0f);
    // Oncoming cars are turned round to face the player, so their forward z is -1.
    EXPECT_NEAR(car->transform()->forward().z, c.oncoming ? -1.0f : 1.0f, 1e-5f);
    EXPECT_EQ(car->OnOppositeLane, c.oncoming);
    EXPECT_EQ(car->CurrentSegment(), piece);
    ASSERT_EQ(spawner->AICars.size(), 1u);
    EXPECT_EQ(spawner->AICars[0].Get(), car);
    EXPECT_EQ(AICarsController::TrafficPlaced(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AICarsControllerPlacementTest,
    ::testing::Values(PlacementCase{"22n", "22n", kTwoEachWay, false, true}, PlacementCase{"22n", "22n", kTwoEachWay, true, true},
                      // The oncoming lane count changes inside the piece: no oncoming car, same-direction still fine.
                      PlacementCase{"22n", "21n", kTwoEachWay, true, false},
                      PlacementCase{"22n", "21n", kTwoEachWay, false, true},
                      // Only the oncoming digit matters to oncoming cars.
                      PlacementCase{"22n", "32n", kTwoEachWay, true, true},
                      PlacementCase{"22n", "22n", {{0.5f, false}}, true, false},
                      PlacementCase{"22n", "22n", {{-0.5f, true}}, false, false}));

TEST_F(AICarsControllerTest, AFullPoolGrowsByCopiesOfThePooledCars) {
    RegisterTrafficModel("Second Saloon");
    RegisterSegment("Plain", "22n", "22n", kTwoEachWay);
    LoadRace(GameMode::NormalDrive, QuietSetup());
    std::vector<AICar*> cars;
    // Two registered models give a pool of two, so the last three of the five cars are copies.
    // Spacing them 20 m apart keeps them from overlapping.
    for (int i = 0; i < 5; ++i) cars.push_back(PlaceCar(false, 1.8f, 100.0f + 20.0f * static_cast<float>(i), 2));
    EXPECT_EQ(spawner->Pooler().Pool().size(), 5u);
    for (AICar* car : cars) {
        ASSERT_TRUE(car);
        EXPECT_TRUE(car->gameObject()->activeSelf());
        EXPECT_TRUE(car->Body);
        EXPECT_EQ(car->Wheels.size(), 4u);
        EXPECT_FLOAT_EQ(car->BodyExtraWidth, 0.2f);
        EXPECT_EQ(car->LeftTurnSignals().size(), 2u);
        // Each copy has its own set-up, not its original's.
        EXPECT_EQ(car->Body->gameObject(), car->gameObject());
        EXPECT_TRUE(car->LeftTurnSignals()[0]->transform()->IsChildOf(car->transform()));
    }
    // A despawned car is the next one handed out.
    cars[3]->Destroy();
    // This car is the only inactive one in the pool, so it is reused and the pool stays at five.
    EXPECT_EQ(PlaceCar(false, 1.8f, 400.0f, 2), cars[3]);
    EXPECT_EQ(spawner->Pooler().Pool().size(), 5u);
}

}  // namespace
}  // namespace Korvane
