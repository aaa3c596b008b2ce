/*
 * Drives a road generator by hand and watches its window of segments. InitializeRoad fills the
 * window from the selected config; each UpdateSystem call then reports the distance driven and may
 * recycle one segment, dropping the oldest and adding a new piece at the far end. The tests read
 * the result from the segment list and from the static recycle counter. They cover joining,
 * recycle timing, the cooldown between lane changes, guard rail coverage, and the fog and config
 * taken over when the generator is created.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "game/world/road_scriptable_setup.h"
#include "tests/game/world/road_test_support.h"

namespace Korvane {
namespace {

using RoadTest::ErrorLines;

class RoadGeneratorTest : public RoadTest::RoadFixture {};

TEST_F(RoadGeneratorTest, FillsTheWindowEndToEndAndLinksNeighbours) {
    // Two different lengths make sure that each piece is placed at the real end of the one before,
    // not at a fixed spacing.
    RoadGenerator* road = Generator(Config({Piece("Short", "22n", "22n", 20.0f), Piece("Long", "22n", "22n", 30.0f)}));
    road->InitializeRoad();

    const auto& segments = road->Segments();
    ASSERT_EQ(segments.size(), 20u);
    EXPECT_EQ(road->LastSegment(), segments.back().Get());
    EXPECT_FLOAT_EQ(StartZ(segments[0]), 0.0f);
    EXPECT_EQ(segments[0]->PreviousSegment(), nullptr);
    EXPECT_EQ(segments.back()->NextSegment(), nullptr);
    for (size_t i = 1; i < segments.size(); ++i) {
        EXPECT_FLOAT_EQ(StartZ(segments[i]), EndZ(segments[i - 1])) << i;
        EXPECT_EQ(segments[i]->PreviousSegment(), segments[i - 1].Get());
        EXPECT_EQ(segments[i - 1]->NextSegment(), segments[i].Get());
        EXPECT_EQ(segments[i]->transform()->parent(), road->transform());
    }
}

TEST_F(RoadGeneratorTest, WithoutPiecesForTheFirstSocketTheRoadStaysEmptyAndTheRaceGoesOn) {
    ErrorLines errors;
    RoadGenerator* road = Generator(Config({Piece("Wide", "32n", "32n")}));
    road->InitializeRoad();
    // Updating an empty window must do nothing, even after 500 m, and must not log the failure a
    // second time.
    road->UpdateSystem(500.0f);

    EXPECT_TRUE(road->Segments().empty());
    EXPECT_EQ(errors.Count("Road init failed with error: no road segment starts with socket \"22n\""), 1);
}

// One drive: where the generator stands on the z axis, how many metres each update reports, and
// the piece lengths to draw from.
struct DriveCase {
    const char* name;
    float generatorZ;
    float step;
    std::vector<float> lengths;
};

class RoadRecycleTest : public RoadTest::RoadFixture, public ::testing::WithParamInterface<DriveCase> {};

// The car starts at z = 0 and reports every step's distance, as the race controller does.
TEST_P(RoadRecycleTest, FirstRecycleAtTheEndOfTheSecondSegmentThenOneWholeSegmentBehind) {
    const DriveCase& c = GetParam();
    std::vector<Engine::GameObject*> templates;
    for (float length : c.lengths) templates.push_back(Piece("Plain " + std::to_string(length), "22n", "22n", length));
    RoadGenerator* road = Generator(Config(templates), c.generatorZ);
    road->InitializeRoad();
    // The distance is counted from the generator, while the car starts at z = 0. A generator at
    // -40 therefore starts at 40, one at 30 starts at -30.
    EXPECT_FLOAT_EQ(road->LocalDistanceTraveled(), -c.generatorZ);

    // Taken from the window before anything moves, because after the first recycle index 1 is
    // another segment.
    const double firstRecycleZ = EndZ(road->Segments()[1]);
    // The car's position, kept without the rounding of a long float sum.
    double z = 0.0;
    // Stops one step short of the recycle point. With 25 m pieces and 1 m steps that point is z =
    // 50: 49 updates recycle nothing and the 50th, landing exactly on it, recycles the first
    // segment.
    while (z + c.step < firstRecycleZ) {
        z += c.step;
        road->UpdateSystem(c.step);
        ASSERT_EQ(RoadGenerator::SegmentsRecycled(), 0) << "z " << z;
    }
    z += c.step;
    road->UpdateSystem(c.step);
    EXPECT_EQ(RoadGenerator::SegmentsRecycled(), 1) << "z " << z;

    // Every step is far shorter than the shortest piece, so one recycle per update is enough to
    // keep the car on segment 1.
    for (int i = 0; i < 2000; ++i) {
        z += c.step;
        road->UpdateSystem(c.step);
        const auto& segments = road->Segments();
        ASSERT_EQ(segments.size(), 20u);
        // The car is on segment 1: segment 0 lies wholly behind it.
        ASSERT_LE(StartZ(segments[1]), z + 1e-2) << "z " << z;
        // The small tolerance covers the generator's float arithmetic, since z is summed here in
        // double.
        ASSERT_LT(z, EndZ(segments[1]) + 1e-2) << "z " << z;
    }
    EXPECT_GT(RoadGenerator::SegmentsRecycled(), 20);
}

INSTANTIATE_TEST_SUITE_P(Drives, RoadRecycleTest,
                         ::testing::Values(DriveCase{"GeneratorAtOrigin", 0.0f, 1.0f, {25.0f}},
                                           DriveCase{"MixedLengths", 0.0f, 1.3f, {20.0f, 30.0f, 25.0f}},
                                           DriveCase{"GeneratorBehindTheCar", -40.0f, 0.7f, {25.0f}},
                                           DriveCase{"GeneratorAheadOfTheCar", 30.0f, 2.1f, {20.0f, 40.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoadGeneratorTest, ALargeStepRecyclesOneSegmentAndTheRestFollowsOnLaterSteps) {
    struct Case {
        float amount;
        int recycles;  // 25 m pieces: one per step while the car is past the end of the second segment
    };
    // The car is past the second segment while its local distance is 50 or more, and each recycle
    // takes off 25. From 200 that needs seven: six leave 50, which still counts, and the seventh
    // leaves 25.
    for (Case c : {Case{60.0f, 1}, Case{200.0f, 7}, Case{1000.0f, 39}}) {
        SCOPED_TRACE(c.amount);
        // The recycle counter is static, so each case starts from a fresh runtime and a newly
        // loaded scene.
        Testing::FreshRuntime();
        Engine::SceneManager::LoadScene(0);
        RoadGenerator* road = Generator(Config({Piece("Plain", "22n", "22n", 25.0f)}));
        road->InitializeRoad();

        road->UpdateSystem(c.amount);
        EXPECT_EQ(RoadGenerator::SegmentsRecycled(), 1);
        EXPECT_EQ(road->Segments().size(), 20u);
        // Updates of 0 m work off the backlog one segment at a time. The three extra steps show
        // that the count then stays put.
        for (int step = 2; step <= c.recycles + 3; ++step) {
            road->UpdateSystem(0.0f);
            EXPECT_EQ(RoadGenerator::SegmentsRecycled(), std::min(step, c.recycles));
        }
        EXPECT_FLOAT_EQ(road->LocalDistanceTraveled(), c.amount - 25.0f * static_cast<float>(c.recycles));
    }
}

TEST_F(RoadGeneratorTest, InitialisingResetsTheRecycleCounter) {
    RoadGenerator* first = Generator(Config({Piece("Plain", "22n", "22n")}));
    first->InitializeRoad();
    first->UpdateSystem(80.0f);
    // One call recycles at most one segment, so the count is 1 however far the 80 m reach.
    ASSERT_EQ(RoadGenerator::SegmentsRecycled(), 1);

    RoadGenerator* second = Generator(Config({Piece("Plain", "22n", "22n")}));
    second->InitializeRoad();
    // The counter is shared by all generators, so the second one's start clears what the first one
    // counted.
    EXPECT_EQ(RoadGenerator::SegmentsRecycled(), 0);
}

// Two lane-change pieces between "22n" and "32n" and one plain piece for each socket: after the cooldown every
// other pick would be a lane change.
class RoadLaneChangeTest : public RoadTest::RoadFixture, public ::testing::WithParamInterface<int> {};

TEST_P(RoadLaneChangeTest, PlacesLaneChangingPlainPiecesAfterEveryLaneChange) {
    const int laneChanging = GetParam();
    RoadGenerator* road = Generator(Config({Piece("Plain 22", "22n", "22n"), Piece("Widen", "22n", "32n"),
                                            Piece("Plain 32", "32n", "32n"), Piece("Narrow", "32n", "22n")}),
                                    0.0f, 20, laneChanging);
    road->InitializeRoad();

    // Recorded by value: the oldest pieces are destroyed as the road moves on.
    struct Placed {
        std::string start, end;
        bool plain;
    };
    std::vector<Placed> placed;
    auto record = [&](const RoadSegment* s) { placed.push_back({s->StartSocket(), s->EndSocket(), s->IsPlain()}); };
    for (const auto& s : road->Segments()) record(s.Get());
    for (int i = 0; i < 600; ++i) {
        const int before = RoadGenerator::SegmentsRecycled();
        road->UpdateSystem(25.0f);
        // The last segment is recorded only if this update recycled; otherwise the same piece
        // would be entered twice.
        if (RoadGenerator::SegmentsRecycled() > before) record(road->LastSegment());
    }

    EXPECT_EQ(placed.front().start, "22n");
    // A plainSinceChange of -1 means that no lane change has been seen yet. The huge start value
    // of shortestRun gives way to the first real run.
    int changes = 0, plainSinceChange = -1, shortestRun = 1 << 30;
    for (size_t i = 0; i < placed.size(); ++i) {
        if (i > 0) {
            ASSERT_EQ(placed[i].start, placed[i - 1].end) << i;
        }
        if (placed[i].plain) {
            if (plainSinceChange >= 0) ++plainSinceChange;
            continue;
        }
        // The first change may come once the opening plain pieces are down; every later one needs the full run.
        if (plainSinceChange >= 0) {
            ASSERT_GE(plainSinceChange, laneChanging) << "piece " << i;
            shortestRun = std::min(shortestRun, plainSinceChange);
        } else {
            // All pieces before the first change are plain, so its index equals their number. With
            // a cooldown of 5 it can come at index 5 at the earliest.
            ASSERT_GE(static_cast<int>(i), laneChanging) << "piece " << i;
        }
        plainSinceChange = 0;
        ++changes;
    }
    EXPECT_GT(changes, 20);
    // Once the cooldown has run out a lane change may follow at once.
    EXPECT_EQ(shortestRun, laneChanging);
}

// A cooldown of 0 allows two lane changes in a row, so the shortest run expected there is 0.
INSTANTIATE_TEST_SUITE_P(Cooldowns, RoadLaneChangeTest, ::testing::Values(5, 2, 0));

struct RailCase {
    float coverage;
    int drawDistance;
    int railedAfterInit;  // segments from the oldest end that show rails
};

class RoadGuardRailTest : public RoadTest::RoadFixture, public ::testing::WithParamInterface<RailCase> {};

TEST_P(RoadGuardRailTest, RailsCoverTheOldestPartOfTheWindowAndMoveUpWithIt) {
    const RailCase c = GetParam();
    RoadGenerator* road = Generator(Config({Piece("Plain", "22n", "22n")}), 0.0f, c.drawDistance);
    // Set after the generator is created but before InitializeRoad, which already applies it to
    // the first window.
    road->guardRailsCoverage = c.coverage;
    road->InitializeRoad();

    auto railed = [&] {
        std::vector<bool> out;
        for (const auto& s : road->Segments()) out.push_back(s->GuardRailsEnabled());
        return out;
    };
    std::vector<bool> expected(static_cast<size_t>(c.drawDistance), false);
    for (int i = 0; i < c.railedAfterInit; ++i) expected[static_cast<size_t>(i)] = true;
    EXPECT_EQ(railed(), expected);

    // Each recycle shows the rails of the segment that moved up to the last railed place; the new far piece has none.
    for (int i = 0; i < 31; ++i) road->UpdateSystem(25.0f);
    // The first of the 31 steps only reaches the end of the first piece. Thirty recycles exceed
    // both window sizes, so every segment compared below was added while driving.
    ASSERT_EQ(RoadGenerator::SegmentsRecycled(), 30);
    EXPECT_EQ(railed(), expected);
}

INSTANTIATE_TEST_SUITE_P(Coverage, RoadGuardRailTest,
                         ::testing::Values(RailCase{0.5f, 20, 10}, RailCase{0.25f, 20, 5}, RailCase{0.0f, 20, 0},
                                           RailCase{1.0f, 8, 8}));

TEST_F(RoadGeneratorTest, ASegmentWithoutRailsReadsAsRailsOff) {
    RoadGenerator* road = Generator(Config({Piece("Bare", "22n", "22n", 25.0f, 0)}));
    road->InitializeRoad();
    ASSERT_FALSE(road->Segments().empty());
    // With no rail object to ask, the query has to answer false.
    EXPECT_FALSE(road->Segments()[0]->GuardRailsEnabled());
}

TEST_F(RoadGeneratorTest, TheSelectedSetupSetsTheFog) {
    auto setup = std::make_shared<RoadScriptableSetup>();
    setup->fogColor = {0.1f, 0.2f, 0.3f, 1.0f};
    setup->fogStart = 12.0f;
    setup->fogEnd = 140.0f;
    StaticData::SetRoadSetup(setup);
    // InitializeRoad is not called here: creating the generator is enough to apply the fog. The
    // setup must therefore be selected beforehand.
    Generator(Config({Piece("Plain", "22n", "22n")}));

    EXPECT_TRUE(Engine::RenderSettings::fog());
    EXPECT_EQ(Engine::RenderSettings::fogColor(), (Engine::Color{0.1f, 0.2f, 0.3f, 1.0f}));
    EXPECT_FLOAT_EQ(Engine::RenderSettings::fogStartDistance(), 12.0f);
    EXPECT_FLOAT_EQ(Engine::RenderSettings::fogEndDistance(), 140.0f);
}

TEST_F(RoadGeneratorTest, WithoutASetupTheScenesOwnFogStays) {
    // Values unlike those of a chosen setup are put in place first, so any overwriting by the
    // generator would show.
    Engine::RenderSettings::SetFog(true);
    Engine::RenderSettings::SetFogColor(Engine::Color::red());
    Engine::RenderSettings::SetFogEndDistance(77.0f);
    Generator(Config({Piece("Plain", "22n", "22n")}));

    EXPECT_EQ(Engine::RenderSettings::fogColor(), Engine::Color::red());
    EXPECT_FLOAT_EQ(Engine::RenderSettings::fogEndDistance(), 77.0f);
}

TEST_F(RoadGeneratorTest, TheSelectionIsCopiedWhenTheGeneratorIsCreated) {
    auto config = Config({Piece("Plain", "22n", "22n")});
    RoadGenerator* road = Generator(config);
    // Clearing the selection after creation shows that the generator goes on with the config it
    // took, both for the getter and for filling the window.
    StaticData::SetRoadConfig(nullptr);
    EXPECT_EQ(road->RoadConfig(), config);
    road->InitializeRoad();
    EXPECT_EQ(road->Segments().size(), 20u);
}

}  // namespace
}  // namespace Korvane
