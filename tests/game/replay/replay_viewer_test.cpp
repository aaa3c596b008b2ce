/*
 * Checks the two pieces behind watching a replay: the clock that decides how many recorded frames
 * a window frame runs, and the trackside and orbit cameras. Both are driven by hand with plain
 * numbers, without a scene or a recording. The clock asks a callback for the length of each
 * recorded frame ahead, so the tests can end a recording wherever they like. Clock and camera
 * objects keep state between calls, so the order of calls inside a test matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "game/replay/replay_cameras.h"
#include "game/replay/replay_clock.h"

namespace Korvane {
namespace {

// Recorded steps of `count` frames of `step` seconds each.
auto Steps(double step, size_t count) {
    // `ahead` counts from zero, so `Steps(s, 3)` answers for 0, 1 and 2 and gives nullopt from 3
    // on, which is the end of the recording. With a count of 0 the recording is already over.
    return [step, count](size_t ahead) -> std::optional<double> {
        if (ahead >= count) return std::nullopt;
        return step;
    };
}

// A recorded frame lasts two window frames, so normal speed runs one every second tick. Index 3
// runs one per tick (double), index 4 two per tick (four times), and index 0 needs eight ticks for
// one frame (a quarter).
TEST(ReplayClockTest, ASpeedSetsHowManyRecordedFramesEachWindowFrameRuns) {
    const struct {
        int speedIndex;
        bool paused;
        std::vector<int> frames;  // per 1/60 s window frame, over 1/30 s recorded frames
    } cases[] = {
        {ReplayClock::kNormalSpeed, false, {0, 1, 0, 1, 0, 1}},
        {3, false, {1, 1, 1, 1}},
        {4, false, {2, 2, 2, 2}},
        {0, false, {0, 0, 0, 0, 0, 0, 0, 1}},
        {4, true, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        ReplayClock clock;
        clock.SetSpeedIndex(c.speedIndex);
        clock.SetPaused(c.paused);
        std::vector<int> got;
        // The extra nanosecond keeps rounding from leaving two 1/60 s ticks a hair short of 1/30
        // s, which would move a frame to the next tick.
        for (size_t i = 0; i < c.frames.size(); ++i) got.push_back(clock.FramesFor(1.0 / 60.0 + 1e-9, Steps(1.0 / 30.0, 100)));
        EXPECT_EQ(got, c.frames) << "speed " << c.speedIndex << (c.paused ? " paused" : "");
    }
}

TEST(ReplayClockTest, ItNeverRunsPastTheRecordingOrRunsAwayOnASlowWindow) {
    ReplayClock clock;
    clock.SetSpeedIndex(4);
    // One second at four times the speed asks for about 120 recorded frames, but only three are
    // left.
    EXPECT_EQ(clock.FramesFor(1.0, Steps(1.0 / 30.0, 3)), 3);
    EXPECT_EQ(clock.FramesFor(1.0, Steps(1.0 / 30.0, 1000)), ReplayClock::kMostFramesPerTick);
    // After the last frame one frame runs, paused or not, so the run can end.
    clock.SetPaused(true);
    EXPECT_EQ(clock.FramesFor(1.0 / 60.0, Steps(1.0 / 30.0, 0)), 1);
    clock.Faster();
    EXPECT_EQ(clock.SpeedIndex(), 4);
    // Nine steps down are more than the indices from 4 to 0, so this also checks that the speed
    // stops at the lowest.
    for (int i = 0; i < 9; ++i) clock.Slower();
    EXPECT_EQ(clock.SpeedIndex(), 0);
}

TEST(ReplayCamerasTest, TracksideKeepsItsSpotUntilTheCarHasPassedThenMovesOnToTheOtherSide) {
    TracksideView view;
    const Engine::Vector3 forward{0, 0, 1};
    view.Follow({0, 0, 0}, forward);
    // Copied, because the next calls to Follow may replace the spot that `view` holds.
    const Engine::Vector3 first = *view.Spot();
    EXPECT_GT(first.z, 0.0f) << "ahead of the car";
    view.Follow({0, 0, first.z + 10.0f}, forward);
    EXPECT_EQ(view.Spot()->z, first.z) << "kept while the car goes by";
    view.Follow({0, 0, first.z + 20.0f}, forward);
    EXPECT_GT(view.Spot()->z, first.z + 20.0f);
    // The product is negative only when the two x values have opposite signs.
    EXPECT_LT(view.Spot()->x * first.x, 0.0f) << "the other side of the road";

    // The world moved under the camera: the spot moves with it.
    const Engine::Vector3 before = *view.Spot();
    view.Shift({0, 0, -1000});
    EXPECT_FLOAT_EQ(view.Spot()->z, before.z - 1000.0f);
}

TEST(ReplayCamerasTest, OrbitLooksAtTheCarFromItsDistanceWhereverItIsTurned) {
    OrbitView orbit;
    // One orbit takes the three drags in turn, the last with a long vertical pull that would show
    // a missing limit on the pitch.
    for (Engine::Vector2 drag : {Engine::Vector2{0, 0}, Engine::Vector2{300, 0}, Engine::Vector2{-50, 400}}) {
        orbit.Drag(drag);
        const Engine::Vector3 car{10, 0, 50};
        const auto pose = orbit.Around(car, 30.0f);
        // The camera aims 0.8 above the car's origin, so distance and direction are measured from
        // there.
        const Engine::Vector3 target = car + Engine::Vector3{0, 0.8f, 0};
        EXPECT_NEAR((pose.position - target).Magnitude(), orbit.distance, 1e-3f);
        const Engine::Vector3 look = pose.rotation * Engine::Vector3::forward();
        const Engine::Vector3 toTarget = (target - pose.position).Normalized();
        // Both vectors have length one, so a dot product within 1e-4 of 1 means the view is less
        // than one degree off the target.
        EXPECT_NEAR(Engine::Vector3::Dot(look, toTarget), 1.0f, 1e-4f);
        EXPECT_GE(pose.position.y, target.y) << "never under the road";
    }
}

}  // namespace
}  // namespace Korvane
