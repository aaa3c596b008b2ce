/*
 * Pins down the two look-ups that find a place on the road: one by z position, one by counting
 * forward from a known segment. Both are tested with tables over bare segments, where the expected
 * value is a list index and -1 stands for a null result. The last test chains them on a generated
 * road, first finding the segment at a spawn line and then one further ahead.
 */
#include <vector>

#include <gtest/gtest.h>

#include "game/world/roads_extensions.h"
#include "tests/game/world/road_test_support.h"

namespace Korvane {
namespace {

class RoadsExtensionsTest : public RoadTest::RoadFixture {
protected:
    // Bare segments with their origins at the given z, in list order.
    std::vector<Engine::Ref<RoadSegment>> At(std::vector<float> origins) {
        std::vector<Engine::Ref<RoadSegment>> out;
        for (float z : origins) {
            Engine::GameObject* go = Engine::GameObject::Create("Segment");
            go->transform()->SetPosition({0, 0, z});
            out.emplace_back(go->AddComponent<RoadSegment>());
        }
        return out;
    }
};

TEST_F(RoadsExtensionsTest, GetNearestSegment) {
    struct Case {
        const char* what;
        std::vector<float> origins;
        float z;
        int expected;  // index, -1 for none
    };
    // The walk goes from the oldest segment on and measures to each origin, not to the span of the
    // piece. It takes the first one closer than 10 m, or the last one before the distance grows.
    // For z = 61 the distances are 61, 36, 11 and 14, so index 2 is returned.
    const Case cases[] = {
        {"within 10 m of the first", {0, 25, 50, 75}, 3.0f, 0},
        {"the first within 10 m wins over a nearer later one", {0, 8, 16}, 8.0f, 0},
        {"exactly 10 m is not near enough", {0, 25, 50, 75}, 40.0f, 2},
        {"the walk stops once the distance grows", {0, 25, 50, 75, 100}, 61.0f, 2},
        {"past the end of the window, the last one", {0, 25, 50, 75}, 300.0f, 3},
        {"z behind the window, the first one", {0, 25, 50}, -200.0f, 0},
        {"the first more than 1000 m away gives nothing", {0, 25, 50, 75}, 2000.0f, -1},
        {"even when a later one is near z", {0, 1500}, 1500.0f, -1},
        {"exactly 1000 m still counts", {0, 25}, -1000.0f, 0},
        {"an empty window", {}, 0.0f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto segments = At(c.origins);
        RoadSegment* got = RoadsExtensions::GetNearestSegment(segments, c.z);
        // The -1 is tested before the cast, because as a size_t it would become a huge index.
        EXPECT_EQ(got, c.expected < 0 ? nullptr : segments[static_cast<size_t>(c.expected)].Get());
    }
}

TEST_F(RoadsExtensionsTest, GetSegmentWithForwardOffset) {
    const auto segments = At({0, 25, 50, 75, 100, 125});
    // This segment has the same z as the first one in the list but is another object, so the
    // look-up has to go by identity.
    const auto other = At({0});
    struct Case {
        const char* what;
        const RoadSegment* current;
        int offset;
        int expected;
    };
    // Index plus offset must stay below the list size of 6: 1 + 4 gives the last segment, 1 + 5
    // gives null.
    const Case cases[] = {
        {"offset 0 is the segment itself", segments[1].Get(), 0, 1},
        {"two ahead", segments[1].Get(), 2, 3},
        {"up to the last one", segments[1].Get(), 4, 5},
        {"beyond the end", segments[1].Get(), 5, -1},
        {"a segment not in the list", other[0].Get(), 0, -1},
        {"no segment", nullptr, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoadSegment* got = RoadsExtensions::GetSegmentWithForwardOffset(segments, c.current, c.offset);
        EXPECT_EQ(got, c.expected < 0 ? nullptr : segments[static_cast<size_t>(c.expected)].Get());
    }
    EXPECT_EQ(RoadsExtensions::GetSegmentWithForwardOffset(segments, segments[0].Get()), segments[5].Get())
        << "five ahead by default";
}

TEST_F(RoadsExtensionsTest, TheSpawnerFindsTheSegmentAheadOfTheCarOnALiveRoad) {
    RoadGenerator* road = Generator(Config({Piece("Plain", "22n", "22n", 25.0f)}));
    road->InitializeRoad();
    // The spawn line 50 m ahead of a car at z = 12.
    RoadSegment* spawn = RoadsExtensions::GetNearestSegment(road->Segments(), 62.0f);
    ASSERT_NE(spawn, nullptr);
    // Origins lie 25 m apart. From z = 62 the distances are 62, 37, 12 and 13, so the walk stops
    // at 75 and returns the piece at 50.
    EXPECT_FLOAT_EQ(spawn->transform()->position().z, 50.0f);
    RoadSegment* oncoming = RoadsExtensions::GetSegmentWithForwardOffset(road->Segments(), spawn, 2);
    ASSERT_NE(oncoming, nullptr);
    EXPECT_FLOAT_EQ(oncoming->transform()->position().z, 100.0f);
}

}  // namespace
}  // namespace Korvane
