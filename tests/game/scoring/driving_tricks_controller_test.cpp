/*
 * Checks how passes of traffic, gear shifts and sustained speed turn into points, labels and
 * combos. The tests control both sides of an encounter: they set the race car's velocity before a
 * frame and place traffic cars relative to it, so one frame is one physics step with known
 * distances. Start must come before the placing and driving helpers, since it starts the race,
 * fetches the controller and subscribes the counters the tests read. After that Drive lets time
 * pass with the traffic parked far to the side, Pass leads one car past, and NewLabels returns
 * only what was shown since it was last called.
 */
#include "game/scoring/driving_tricks_controller.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "game/hud/info_labels_controller.h"
#include "game/scoring/score_controller.h"
#include "game/traffic/ai_car.h"
#include "game/traffic/ai_cars_controller.h"
#include "tests/game/flow/race_test_support.h"

namespace Korvane {
namespace {

// The race car of the fixture: CarStats defaults (body 2.1 m wide, passing line 1.255 m behind its centre).
constexpr float kCloseSide = 2.2f;  // side gap 0.1: a close call
constexpr float kWideSide = 3.6f;   // side gap 1.5: no close call
constexpr float kFast = 144.0f;     // km/h

class DrivingTricksTest : public RaceTest::RaceFixture {
protected:
    void Start(GameMode mode = GameMode::NormalDrive, RoadType road = RoadType::Highway) {
        // Some tests call Start once per table row on the same fixture object, so the counts and
        // car pointers of the row before have to go.
        placed.clear();
        closeCallStarts = closeCallEnds = closePassStarts = closePassEnds = 0;
        closeCallMultipliers.clear();
        closePassMultipliers.clear();
        car = StartRace(mode, road);
        RunToPlaying();
        car->SetTopSpeed(400.0f);
        tricks = DrivingTricksController::Instance();
        ASSERT_NE(tricks, nullptr);
        // Clears spawned traffic, so the tests begin with no cars but their own.
        AICarsController::Instance()->AICars.clear();
        // Subscribed once the race is playing, so nothing raised before that is counted.
        tricks->OnCloseCallComboStart.Subscribe([this] { ++closeCallStarts; });
        tricks->OnCloseCallComboEnd.Subscribe([this] { ++closeCallEnds; });
        tricks->OnCloseCallComboMultiplierChanged.Subscribe([this](int m) { closeCallMultipliers.push_back(m); });
        tricks->OnClosePassComboStart.Subscribe([this] { ++closePassStarts; });
        tricks->OnClosePassComboEnd.Subscribe([this] { ++closePassEnds; });
        tricks->OnClosePassComboMultiplierChanged.Subscribe([this](int m) { closePassMultipliers.push_back(m); });
        // Past the start boost, below the speed where tricks count.
        Drive(1.2, 60.0f);
        labelsSeen = Labels().size();
    }

    // A traffic car the way the spawner leaves one: an AICar on the traffic layer, on the live list.
    AICar* PlaceCar(float side, float ahead, bool oncoming = false, float extraWidth = 0.0f) {
        Engine::GameObject* go = Engine::GameObject::Create("Traffic Car");
        go->SetLayer(AICar::kTrafficLayer);
        auto* ai = go->AddComponent<AICar>();
        ai->OnOppositeLane = oncoming;
        ai->BodyExtraWidth = extraWidth;
        AICarsController::Instance()->AICars.emplace_back(ai);
        placed.push_back(ai);
        Put(ai, side, ahead);
        return ai;
    }
    // Relative to the car as the next physics step will find it.
    void Put(AICar* ai, float side, float ahead) {
        // A placement holds for one step only, as the car moves on: 144 km/h is 40 m/s, or 0.8 m
        // per 0.02 s step.
        const Engine::Vector3 p = car->transform()->position();
        ai->transform()->SetPosition({p.x + side, 0.0f, p.z + ahead});
    }
    float PassingLine() const { return car->Stats()->distanceToFrontWheels; }

    // One frame (one physics step) at `kmh`.
    void Frame(float kmh = kFast) {
        // Set again each frame, so that engine and drag can't build up a drift from the speed
        // under test.
        car->PhysicsBody()->SetVelocity(car->transform()->forward() * (kmh / 3.6f));
        Frames(1);
    }
    // Frames with every placed car kept level with the car, far out to the side.
    void Drive(double seconds, float kmh = kFast) {
        // 50 steps make a second. Adding 0.5 rounds to the nearest step, so a product just below a
        // whole number doesn't lose one.
        for (int i = 0; i < static_cast<int>(seconds * 50.0 + 0.5); ++i) {
            for (AICar* ai : placed) Put(ai, 30.0f, 0.0f);
            Frame(kmh);
        }
    }
    // Tracked 2 m ahead, then judged just behind the passing line: two frames.
    void Pass(AICar* ai, float side, float kmh = kFast) {
        Put(ai, side, 2.0f);
        Frame(kmh);
        // With the default 1.255 m this is 1.555 m behind the car's centre, 0.3 m past the line
        // and so inside the 0.6 m window in which a pass is judged.
        Put(ai, side, -(PassingLine() + 0.3f));
        Frame(kmh);
    }

    static const std::vector<std::string>& Labels() { return InfoLabelsController::Instance()->History(); }
    // Labels shown since the last call.
    std::vector<std::string> NewLabels() {
        std::vector<std::string> out(Labels().begin() + static_cast<std::ptrdiff_t>(labelsSeen), Labels().end());
        labelsSeen = Labels().size();
        return out;
    }

    CarController* car = nullptr;
    DrivingTricksController* tricks = nullptr;
    std::vector<AICar*> placed;
    size_t labelsSeen = 0;
    int closeCallStarts = 0, closeCallEnds = 0, closePassStarts = 0, closePassEnds = 0;
    std::vector<int> closeCallMultipliers, closePassMultipliers;
};

using Texts = std::vector<std::string>;

TEST_F(DrivingTricksTest, FreeRoamingDetectsNothing) {
    Start(GameMode::FreeRoaming, RoadType::SingleLaneTwoLanes);
    AICar* ai = PlaceCar(kCloseSide, 2.0f);
    Pass(ai, kCloseSide);
    car->OnGearUp.Raise(2, 0.4f, 0.4f);
    Drive(2.0);
    EXPECT_EQ(NewLabels(), Texts{});
    EXPECT_EQ(closeCallStarts + closeCallEnds + closePassStarts + closePassEnds, 0);
    EXPECT_TRUE(closeCallMultipliers.empty());
    EXPECT_EQ(tricks->TrickCounts().speedPoints, 0);
    EXPECT_EQ(ScoreController::Instance()->Score(), 0.0);
}

TEST_F(DrivingTricksTest, BelowHundredNothingScoresAndTheSpeedTimerPauses) {
    Start(GameMode::NormalDrive, RoadType::SingleLaneTwoLanes);
    AICar* ai = PlaceCar(kCloseSide, 2.0f);
    Pass(ai, kCloseSide, 95.0f);
    EXPECT_EQ(NewLabels(), Texts{});
    EXPECT_TRUE(tricks->NearestCars().empty());

    // 0.6 s is 30 steps of 0.02 s. The 3 s below 100 km/h that follow must neither add to the
    // timer nor reset it.
    Drive(0.6, 120.0f);
    const float stood = tricks->SpeedPointsDelay();
    EXPECT_NEAR(stood, 0.6f, 0.03f);
    Drive(3.0, 95.0f);
    EXPECT_FLOAT_EQ(tricks->SpeedPointsDelay(), stood);
    EXPECT_EQ(tricks->TrickCounts().speedPoints, 0);
    // Goes on from where it stood: the second is full 0.4 s later.
    Drive(0.36, 125.0f);
    EXPECT_EQ(tricks->TrickCounts().speedPoints, 0);
    // The 18 steps before brought the timer to about 0.96 s; three more reach 1.02 s and pay the
    // points for 125 km/h.
    Drive(0.06, 125.0f);
    EXPECT_EQ(tricks->TrickCounts().speedPoints, 960);
}

TEST_F(DrivingTricksTest, SpeedPointsGrowPerFullTenKmhAboveHundred) {
    // 600 points at 100 km/h plus 180 for each further full ten: 125 km/h has two, so 600 + 2 x
    // 180 = 960, and 205 km/h has ten, so 2400.
    const struct {
        float kmh;
        int points;
    } cases[] = {{99.9f, 0}, {100.0f, 600}, {109.9f, 600}, {110.0f, 780}, {125.0f, 960}, {150.0f, 1500}, {205.0f, 2400}};
    for (const auto& c : cases) EXPECT_EQ(DrivingTricksController::SpeedPoints(c.kmh), c.points) << c.kmh;
}

TEST_F(DrivingTricksTest, SpeedPointsCarryTheRoadBonus) {
    Start(GameMode::NormalDrive, RoadType::HighwayNight);
    double before = ScoreController::Instance()->Score();
    // Reads the score before each frame, so the difference covers only the step that pays. 60
    // frames are 1.2 s, enough for the full second the timer needs.
    for (int i = 0; i < 60 && tricks->TrickCounts().speedPoints == 0; ++i) {
        before = ScoreController::Instance()->Score();
        Frame(115.0f);
    }
    ASSERT_EQ(tricks->TrickCounts().speedPoints, 780);
    // 780 plus 30 %, and the distance points of one step.
    EXPECT_NEAR(ScoreController::Instance()->Score() - before, 1014.0, 0.5);
    EXPECT_EQ(NewLabels(), Texts{});
}

TEST_F(DrivingTricksTest, CloseCallsThreeSecondsApartBuildTheComboAndItEndsAfterFiveAndAHalf) {
    Start();
    AICar* ai = PlaceCar(kCloseSide, 10.0f);
    Pass(ai, kCloseSide);
    EXPECT_EQ(NewLabels(), Texts{"+200"});
    Drive(3.0);
    Pass(ai, -kCloseSide);
    EXPECT_EQ(NewLabels(), Texts{"+400"});
    Drive(3.0);
    Pass(ai, kCloseSide);
    EXPECT_EQ(NewLabels(), Texts{"+600"});
    EXPECT_EQ(closeCallEnds, 0);
    EXPECT_EQ(closeCallMultipliers, (std::vector<int>{2, 3}));

    // 5.4 s and then 5.6 s after the last call, either side of the 5.5 s limit. The end of the
    // combo reports multiplier 1.
    Drive(5.4);
    EXPECT_TRUE(tricks->IsCloseCallComboActive());
    Drive(0.2);
    EXPECT_FALSE(tricks->IsCloseCallComboActive());
    EXPECT_EQ(closeCallEnds, 1);
    EXPECT_EQ(closeCallMultipliers, (std::vector<int>{2, 3, 1}));

    Drive(0.4 - 0.08);
    Pass(ai, kCloseSide);
    EXPECT_EQ(NewLabels(), Texts{"+200"});
    // The start event comes with each close call, not only with the first of a combo: four calls
    // in two combos raise it four times.
    EXPECT_EQ(closeCallStarts, 4);
    EXPECT_EQ(tricks->TrickCounts().closeCalls, 4);
    EXPECT_EQ(tricks->TrickCounts().comboBest, 3);
}

TEST_F(DrivingTricksTest, ACloseCallIsJudgedOnceInsideTheSideAndPassingWindows) {
    // The side gap is the sideways distance of the centres less 2.1 m and less the traffic car's
    // extra width. In the fourth row 3.0 - 2.1 - 0.5 leaves 0.4 and scores, while 0.9 without the
    // extra width would be too wide.
    const struct {
        float side, behindLine, extraWidth;
        bool scores;
    } cases[] = {
        {2.1f + 0.58f, 0.3f, 0.0f, true},   // side gap at the tolerance
        {2.1f + 0.65f, 0.3f, 0.0f, false},  // just wider
        {2.1f - 0.58f, 0.3f, 0.0f, true},   // the gap is taken as a distance either way
        {3.0f, 0.3f, 0.5f, true},           // the traffic car's extra width counts
        {2.2f, 0.7f, 0.0f, false},          // crossed the 0.6 window between two steps
        {-2.2f, 0.5f, 0.0f, true},          // left as well as right
    };
    for (const auto& c : cases) {
        // Each row gets a fresh race. GoogleTest adds its own SetUp before the body and TearDown
        // after it, so the fixture has to stand either call twice in a row.
        SetUp();
        Start();
        AICar* ai = PlaceCar(c.side, 2.0f, false, c.extraWidth);
        Frame();
        Put(ai, c.side, -(PassingLine() + c.behindLine));
        Frame();
        EXPECT_EQ(NewLabels(), c.scores ? Texts{"+200"} : Texts{}) << c.side << " " << c.behindLine;
        EXPECT_TRUE(tricks->NearestCars().empty()) << "judged once";
        // Still within the passing window, but the car is no longer tracked and so can't score a
        // second time.
        Put(ai, c.side, -(PassingLine() + 0.1f));
        Frame();
        EXPECT_EQ(NewLabels(), Texts{});
        TearDown();
    }
}

TEST_F(DrivingTricksTest, ADoublePairScoresFiveHundredTimesTheMultiplierUpToThreeThousand) {
    // Six singles lift the multiplier to 6, so the pair pays 500 x 6 = 3000; with none before it,
    // it pays 500 x 1.
    const struct {
        int singlesBefore;
        std::string award;
    } cases[] = {{0, "+500"}, {6, "+3000"}};
    for (const auto& c : cases) {
        SetUp();
        Start();
        AICar* left = PlaceCar(-kCloseSide, 20.0f);
        AICar* right = PlaceCar(kCloseSide, 22.0f);
        for (int i = 0; i < c.singlesBefore; ++i) {
            Pass(left, -kCloseSide);
            Put(left, -kCloseSide, 20.0f);
        }
        NewLabels();
        EXPECT_EQ(tricks->CurrentCloseCallComboMultiplier(), std::max(1, c.singlesBefore));

        // The left car crosses the line in the step the right one, 4.5 m further on, is tracked: a pair.
        Put(left, -kCloseSide, 2.0f);
        Frame();
        Put(left, -kCloseSide, -(PassingLine() + 0.3f));
        Put(right, kCloseSide, 3.0f);
        Frame();
        EXPECT_EQ(tricks->TargetPairFirst(), left);
        EXPECT_EQ(tricks->TargetPairSecond(), right);
        // The left car's award is held back while the pair is open; one label for both comes when
        // the right car crosses the line.
        EXPECT_EQ(NewLabels(), Texts{});
        Frame();
        Put(right, kCloseSide, -(PassingLine() + 0.3f));
        Frame();
        EXPECT_EQ(NewLabels(), Texts{c.award}) << c.singlesBefore;
        EXPECT_EQ(tricks->TargetPairSecond(), nullptr);
        EXPECT_EQ(tricks->TrickCounts().doubleCloseCalls, 1);
        TearDown();
    }
}

TEST_F(DrivingTricksTest, ClosePassesOnlyForSameDirectionCarsOnTheSingleLaneRoad) {
    const struct {
        RoadType road;
        bool oncoming;
        Texts labels;
    } cases[] = {
        {RoadType::SingleLaneTwoLanes, false, {"+100", "+200", "+300"}},
        {RoadType::SingleLaneTwoLanes, true, {}},
        {RoadType::Highway, false, {}},
        {RoadType::HighwayTwoLanes, false, {}},
    };
    for (const auto& c : cases) {
        SetUp();
        Start(GameMode::NormalDrive, c.road);
        AICar* ai = PlaceCar(-kWideSide, 2.0f, c.oncoming);
        // At a side gap of 1.5 m no close call mixes in. The 2 s between passes stay below the 7.5
        // s of the pass combo, so the awards climb by 100 each time.
        for (int i = 0; i < 3; ++i) {
            Pass(ai, -kWideSide);
            Drive(2.0);
        }
        EXPECT_EQ(NewLabels(), c.labels) << ToString(c.road) << " oncoming " << c.oncoming;
        EXPECT_EQ(tricks->TrickCounts().closePasses, static_cast<int>(c.labels.size()));
        TearDown();
    }
}

TEST_F(DrivingTricksTest, ACloseCallOnTheSingleLaneRoadIsAlsoAClosePassAndThePassComboLastsSevenAndAHalf) {
    Start(GameMode::NormalDrive, RoadType::SingleLaneTwoLanes);
    AICar* ai = PlaceCar(kCloseSide, 2.0f);
    Pass(ai, kCloseSide);
    EXPECT_EQ(NewLabels(), (Texts{"+200", "+100"}));
    Drive(7.4);
    EXPECT_TRUE(tricks->IsClosePassComboActive());
    EXPECT_EQ(closePassEnds, 0);
    // 7.6 s in all, past the 7.5 s limit. The recorded multipliers hold only the reset to 1, as a
    // first pass reports no change.
    Drive(0.2);
    EXPECT_FALSE(tricks->IsClosePassComboActive());
    EXPECT_EQ(closePassEnds, 1);
    EXPECT_EQ(closePassMultipliers, (std::vector<int>{1}));
}

TEST_F(DrivingTricksTest, PerfectShiftInsideItsOwnWindowWithManualGearsOnly) {
    // The window reaches 0.035 either side of the gear-up limit, both ends included; 0.036 is
    // outside.
    const struct {
        int gear;
        float relativeSpeed, upGearLimit;
        bool automatic, awarded;
    } cases[] = {
        {2, 0.4f + 0.035f, 0.4f, false, true},   // the upper end counts
        {2, 0.4f - 0.035f, 0.4f, false, true},   // and the lower one
        {3, 0.4f + 0.036f, 0.4f, false, false},
        {1, 0.4f - 0.036f, 0.4f, false, false},
        {2, 0.4f, 0.4f, true, false},            // automatic gears
        {0, 0.4f, 0.4f, false, false},           // out of the gear without drive into first
    };
    for (const auto& c : cases) {
        SetUp();
        UserData::SetAutoChangeGears(c.automatic);
        Start();
        // No frame runs between the two score readings, so distance points can't blur the 200.
        const double before = ScoreController::Instance()->Score();
        car->OnGearUp.Raise(c.gear, c.relativeSpeed, c.upGearLimit);
        EXPECT_EQ(NewLabels(), c.awarded ? Texts{"Shifting +200"} : Texts{}) << c.gear << " " << c.relativeSpeed;
        EXPECT_DOUBLE_EQ(ScoreController::Instance()->Score() - before, c.awarded ? 200.0 : 0.0);
        EXPECT_EQ(tricks->TrickCounts().perfectShifts, c.awarded ? 1 : 0);
        TearDown();
    }
}

TEST_F(DrivingTricksTest, OnlyAHardBumpEndsTheCloseCallCombo) {
    // The sign doesn't matter: gaining 0.2 m/s in the step ends the combo just as losing it does.
    const struct {
        float inertia;  // m/s lost in the bump's step
        bool ends;
    } cases[] = {{0.05f, false}, {0.2f, true}, {-0.2f, true}};
    for (const auto& c : cases) {
        SetUp();
        Start();
        AICar* ai = PlaceCar(kCloseSide, 2.0f);
        Pass(ai, kCloseSide);
        ASSERT_TRUE(tricks->IsCloseCallComboActive());
        const float speed = car->CurrentSpeed() / 3.6f;
        // One frame at the changed velocity is what gives CurrentInertia the wanted value, so the
        // collision has to be raised after it.
        car->PhysicsBody()->SetVelocity(car->transform()->forward() * (speed - c.inertia));
        Frames(1);
        EXPECT_NEAR(car->CurrentInertia(), c.inertia, 0.01f);
        car->OnCollision.Raise(Engine::Collision{});
        EXPECT_EQ(tricks->IsCloseCallComboActive(), !c.ends) << c.inertia;
        EXPECT_EQ(closeCallEnds, c.ends ? 1 : 0) << c.inertia;
        TearDown();
    }
}

TEST_F(DrivingTricksTest, ABumpLeavesTheClosePassComboAlone) {
    Start(GameMode::NormalDrive, RoadType::SingleLaneTwoLanes);
    AICar* ai = PlaceCar(kCloseSide, 2.0f);
    Pass(ai, kCloseSide);
    // The pass opened both combos. A loss of 1 m/s is well above the 0.2 that ends a close call
    // combo, yet the pass combo must survive it.
    const float speed = car->CurrentSpeed() / 3.6f;
    car->PhysicsBody()->SetVelocity(car->transform()->forward() * (speed - 1.0f));
    Frames(1);
    car->OnCollision.Raise(Engine::Collision{});
    EXPECT_FALSE(tricks->IsCloseCallComboActive());
    EXPECT_TRUE(tricks->IsClosePassComboActive());
}

TEST_F(DrivingTricksTest, TrackingFollowsTheNearestCarAheadWithinItsLimits) {
    Start();
    // Of the four cars the second is nearest by distance, about 0.7 m, and drops out for being
    // behind; the one expected is about 4.7 m away.
    PlaceCar(kWideSide, 6.5f);     // too far ahead
    PlaceCar(0.5f, -0.5f);         // behind the car's centre
    AICar* near = PlaceCar(-kWideSide, 3.0f);
    PlaceCar(5.5f, 5.0f);          // ahead, but 7.4 m away
    Frame();
    ASSERT_EQ(tricks->NearestCars().size(), 1u);
    EXPECT_EQ(tricks->NearestCars()[0].Get(), near);
}

}  // namespace
}  // namespace Korvane
