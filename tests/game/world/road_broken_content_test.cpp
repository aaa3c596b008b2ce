// Segment sets that break the data rules must neither hang the generator nor stop the race.
#include <gtest/gtest.h>

#include "tests/game/world/road_test_support.h"

namespace Korvane {
namespace {

using RoadTest::ErrorLines;

class RoadBrokenContentTest : public RoadTest::RoadFixture {};

TEST_F(RoadBrokenContentTest, AGroupWithoutAPlainPiecePlacesLaneChangesEarlyAndSaysSoOnce) {
    ErrorLines errors;
    // "22n" only leads away; the cooldown would otherwise redraw forever on the very first piece.
    RoadGenerator* road = Generator(Config({Piece("Widen", "22n", "32n"), Piece("Plain 32", "32n", "32n"),
                                            Piece("Narrow", "32n", "22n")}));
    road->InitializeRoad();
    for (int i = 0; i < 300; ++i) road->UpdateSystem(25.0f);

    const auto& segments = road->Segments();
    ASSERT_EQ(segments.size(), 20u);
    // The first step only brings the car to the end of the first piece.
    EXPECT_EQ(RoadGenerator::SegmentsRecycled(), 299);
    for (size_t i = 1; i < segments.size(); ++i) EXPECT_EQ(segments[i]->StartSocket(), segments[i - 1]->EndSocket());
    EXPECT_EQ(errors.Count("Road content error: socket group \"22n\" has no plain piece"), 1);
    EXPECT_EQ(errors.lines.size(), 1u);
}

TEST_F(RoadBrokenContentTest, AMissingGroupDuringInitialisationLeavesAShortWindow) {
    ErrorLines errors;
    // The first piece leads to "32n", which nothing starts with.
    RoadGenerator* road = Generator(Config({Piece("Widen", "22n", "32n")}), 0.0f, 20, 0);
    road->InitializeRoad();

    EXPECT_EQ(road->Segments().size(), 1u);
    EXPECT_EQ(errors.Count("Road init failed with error: no road segment starts with socket \"32n\""), 1);
    road->UpdateSystem(100.0f);
    EXPECT_EQ(road->Segments().size(), 1u);
}

TEST_F(RoadBrokenContentTest, AMissingGroupWhileDrivingShrinksTheWindowUntilRecyclingStops) {
    ErrorLines errors;
    // The cooldown keeps the opening pieces plain, so the dead end turns up only while driving.
    RoadGenerator* road = Generator(Config({Piece("Plain", "22n", "22n"), Piece("Widen", "22n", "32n")}), 0.0f, 6, 6);
    road->InitializeRoad();
    ASSERT_EQ(road->Segments().size(), 6u);
    ASSERT_EQ(errors.lines.size(), 0u);

    size_t previous = road->Segments().size();
    for (int i = 0; i < 400; ++i) {
        road->UpdateSystem(25.0f);
        const size_t now = road->Segments().size();
        ASSERT_LE(now, previous);
        ASSERT_LE(previous - now, 1u) << "a step removes at most one segment";
        previous = now;
    }
    EXPECT_EQ(road->Segments().size(), 1u);
    EXPECT_EQ(road->LastSegment()->EndSocket(), "32n");
    EXPECT_EQ(errors.Count("Road content error: no road segment starts with socket \"32n\""), 1);
    EXPECT_EQ(errors.Count("Road init failed"), 0);
}

TEST_F(RoadBrokenContentTest, ATemplateWithoutRoadSegmentIsLeftOut) {
    ErrorLines errors;
    RoadGenerator* road = Generator(Config({Engine::GameObject::CreateTemplate("Just A Rock"), Piece("Plain", "22n", "22n")}));
    road->InitializeRoad();

    EXPECT_EQ(road->Segments().size(), 20u);
    EXPECT_EQ(errors.Count("Road content error: template \"Just A Rock\" has no RoadSegment"), 1);
}

}  // namespace
}  // namespace Korvane
