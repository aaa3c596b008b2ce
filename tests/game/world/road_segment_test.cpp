/*
 * Tests a road piece on a short chain of three copies of one template, linked by hand in both
 * directions. The main test asks a piece which neighbour a point has moved to, including points on
 * a border and beyond the ends of the chain. The others cover the guard rails, references that
 * must lead into the copy and not back to the template, and the length when no connection point is
 * set.
 */
#include <gtest/gtest.h>

#include "tests/game/world/road_test_support.h"

namespace Korvane {
namespace {

class RoadSegmentTest : public RoadTest::RoadFixture {
protected:
    // Three linked pieces of 25 m from z = 0.
    void SetUp() override {
        RoadFixture::SetUp();
        Engine::GameObject* templ = Piece("Plain", "22n", "22n", 25.0f);
        // Piece i covers 25i to 25i + 25, so the chain spans 0 to 75.
        for (int i = 0; i < 3; ++i) {
            Engine::GameObject* go = Engine::Instantiate(templ, {0, 0, 25.0f * i}, Engine::Quaternion::identity());
            pieces.push_back(go->GetComponent<RoadSegment>());
        }
        // The outer ends stay unlinked: piece 0 has no previous and piece 2 no next, which gives
        // the null results below.
        pieces[0]->SetNextSegment(pieces[1]);
        pieces[1]->SetPreviousSegment(pieces[0]);
        pieces[1]->SetNextSegment(pieces[2]);
        pieces[2]->SetPreviousSegment(pieces[1]);
    }
    std::vector<RoadSegment*> pieces;
};

TEST_F(RoadSegmentTest, CheckSegmentChangeFollowsThePointAlongTheRoad) {
    struct Case {
        int piece;
        float z;
        int expected;  // -1: none
    };
    // Both borders belong to the piece asked: from piece 1, z 25 and 50 stay on it, 24.9 gives
    // piece 0 and 50.1 gives piece 2. The search goes one link at most, so z 200 also gives piece
    // 2, although that ends at 75.
    for (Case c : {Case{1, 30.0f, 1}, Case{1, 25.0f, 1}, Case{1, 50.0f, 1}, Case{1, 24.9f, 0}, Case{1, 50.1f, 2},
                   Case{0, -1.0f, -1}, Case{2, 80.0f, -1}, Case{1, 200.0f, 2}}) {
        SCOPED_TRACE(testing::Message() << "piece " << c.piece << " z " << c.z);
        RoadSegment* got = pieces[static_cast<size_t>(c.piece)]->CheckSegmentChange({3.0f, 0.0f, c.z});
        EXPECT_EQ(got, c.expected < 0 ? nullptr : pieces[static_cast<size_t>(c.expected)]);
    }
}

TEST_F(RoadSegmentTest, APlacedPieceStartsWithItsRailsHiddenAndSwitchesThemTogether) {
    RoadSegment* segment = pieces[0];
    ASSERT_EQ(segment->guardRails.size(), 2u);
    EXPECT_FALSE(segment->GuardRailsEnabled());

    segment->SetGuardRailsEnabled(true);
    EXPECT_TRUE(segment->GuardRailsEnabled());
    for (auto& rail : segment->guardRails) EXPECT_TRUE(rail->activeSelf());

    // Reading looks at the first rail only.
    segment->guardRails[0]->SetActive(false);
    EXPECT_FALSE(segment->GuardRailsEnabled());
    // The first rail is already off and the second still on, so this call must switch the rails
    // even though the getter reads false.
    segment->SetGuardRailsEnabled(false);
    for (auto& rail : segment->guardRails) EXPECT_FALSE(rail->activeSelf());
}

TEST_F(RoadSegmentTest, TheCopysReferencesPointInsideTheCopy) {
    RoadSegment* segment = pieces[2];
    EXPECT_FLOAT_EQ(segment->SegmentLength(), 25.0f);
    ASSERT_NE(segment->ConnectionPoint(), nullptr);
    EXPECT_EQ(segment->ConnectionPoint()->parent(), segment->transform());
    // The third piece starts at 50 and its connection point lies 25 further on.
    EXPECT_FLOAT_EQ(segment->ConnectionPoint()->position().z, 75.0f);
    EXPECT_EQ(segment->guardRails[0]->transform()->parent(), segment->transform());
}

TEST_F(RoadSegmentTest, WithoutAConnectionPointTheLengthIsZero) {
    pieces[0]->connectionPoint = nullptr;
    EXPECT_FLOAT_EQ(pieces[0]->SegmentLength(), 0.0f);
}

}  // namespace
}  // namespace Korvane
