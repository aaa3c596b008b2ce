// The ghost's place along its recorded track.
#include <gtest/gtest.h>

#include <cmath>

#include "game/replay/ghost_car.h"

namespace Korvane {
namespace {

// Checks GhostPoseAt on a three-sample track that runs from 1.0 to 1.08 seconds, both ends
// included.
TEST(GhostPoseTest, InterpolatesBetweenSamplesAndShowsNothingOutsideTheTrack) {
    Replay track;
    track.poseStart = 1.0;
    track.poseInterval = 0.04;
    // Centimetres and hundredths of a degree; the heading crosses north.
    track.poses = {{0, 0, 0, 35900}, {100, 0, 400, 100}, {100, 0, 800, 100}};
    // At 1.02 the ghost is halfway between the first two samples: x is 50 cm, so 0.5, and the
    // heading turns the short way from 359 to 1 degrees, giving 0 where a plain average would give
    // 180.
    const struct Case {
        double t;
        bool shown;
        float x, z, heading;
    } cases[] = {
        {0.99, false, 0, 0, 0},
        {1.0, true, 0.0f, 0.0f, 359.0f},
        {1.02, true, 0.5f, 2.0f, 0.0f},
        {1.04, true, 1.0f, 4.0f, 1.0f},
        {1.08, true, 1.0f, 8.0f, 1.0f},
        {1.09, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto pose = GhostPoseAt(track, c.t);
        ASSERT_EQ(pose.has_value(), c.shown) << c.t;
        if (!pose) continue;
        EXPECT_NEAR(pose->position.x, c.x, 1e-4f) << c.t;
        EXPECT_NEAR(pose->position.z, c.z, 1e-4f) << c.t;
        // Both headings are folded into one turn, so -1 and 359 count as equal.
        EXPECT_NEAR(std::fmod(pose->heading + 360.0f, 360.0f), std::fmod(c.heading + 360.0f, 360.0f), 1e-3f) << c.t;
    }
    EXPECT_FALSE(GhostPoseAt(Replay{}, 1.0));
}

}  // namespace
}  // namespace Korvane
