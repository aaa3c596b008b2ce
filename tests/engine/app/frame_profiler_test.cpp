#include "engine/app/frame_profiler.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using Clock = FrameProfiler::Clock;
using std::chrono::microseconds;

// One frame on a made-up clock: `gameUs` of stepping holding the given physics and renderer shares, then
// `panelUs` of developer panel and `presentUs` of presenting.
Clock::time_point Frame(FrameProfiler& p, Clock::time_point t, int gameUs, double physicsMs, double rendererMs, int panelUs,
                        int presentUs, int steps = 1) {
    p.BeginFrame(t);
    for (int i = 0; i < steps; ++i) p.AddStep(physicsMs / steps, rendererMs / steps);
    t += microseconds(gameUs);
    p.EndSteps(t);
    t += microseconds(panelUs);
    p.BeginPresent(t);
    t += microseconds(presentUs);
    RenderStats stats;
    stats.drawCalls = 100;
    stats.triangles = 5000;
    p.EndFrame(t, stats);
    return t;
}

TEST(FrameProfilerTest, TheFourPartsAddUpToTheFrame) {
    struct Case {
        int gameUs;
        double physicsMs, rendererMs;
        int panelUs, presentUs, steps;
        double update, submit;
    };
    const Case cases[] = {
        {5000, 1.0, 2.5, 0, 8000, 1, 1.5, 2.5},
        // Two game frames in one tick: both steps' shares count.
        {9000, 3.0, 4.0, 500, 2000, 2, 2.0, 4.5},
        // The game's share absorbs the clocks' rounding but never goes below zero.
        {2000, 1.2, 0.8000001, 0, 1000, 1, 0.0, 0.8000001},
    };
    for (const Case& c : cases) {
        FrameProfiler p;
        const Clock::time_point start{};
        const Clock::time_point end = Frame(p, start, c.gameUs, c.physicsMs, c.rendererMs, c.panelUs, c.presentUs, c.steps);
        const FrameSplit& f = p.last();
        EXPECT_NEAR(f.updateMs, c.update, 1e-6) << c.gameUs;
        EXPECT_NEAR(f.physicsMs, c.physicsMs, 1e-9);
        EXPECT_NEAR(f.submitMs, c.submit, 1e-6);
        EXPECT_NEAR(f.presentMs, c.presentUs / 1000.0, 1e-9);
        const double wallMs = std::chrono::duration<double, std::milli>(end - start).count();
        EXPECT_NEAR(f.frameMs(), wallMs, 1e-5) << c.gameUs;
        EXPECT_EQ(f.drawCalls, 100);
        EXPECT_EQ(f.triangles, 5000);
    }
}

TEST(FrameProfilerTest, AveragesAreOverWholeSecondsAndTheHistoryKeepsTheLastFrames) {
    FrameProfiler p;
    Clock::time_point t{};
    // 99 frames of 10 ms: not yet a second.
    for (int i = 0; i < 99; ++i) t = Frame(p, t, 2000, 1.0, 0.5, 0, 8000);
    EXPECT_EQ(p.seconds(), 0);
    EXPECT_EQ(p.second().frameMs(), 0.0);
    t = Frame(p, t, 2000, 1.0, 0.5, 0, 8000);
    EXPECT_EQ(p.seconds(), 1);
    EXPECT_NEAR(p.second().updateMs, 0.5, 1e-6);
    EXPECT_NEAR(p.second().physicsMs, 1.0, 1e-9);
    EXPECT_NEAR(p.second().submitMs, 0.5, 1e-9);
    EXPECT_NEAR(p.second().presentMs, 8.0, 1e-6);
    EXPECT_EQ(p.second().triangles, 5000);
    // A slow second replaces the figures only once it is whole.
    for (int i = 0; i < 19; ++i) t = Frame(p, t, 1000, 0.0, 0.0, 0, 49000);
    EXPECT_NEAR(p.second().frameMs(), 10.0, 1e-5);
    t = Frame(p, t, 1000, 0.0, 0.0, 0, 49000);
    EXPECT_EQ(p.seconds(), 2);
    EXPECT_NEAR(p.second().frameMs(), 50.0, 1e-5);

    EXPECT_EQ(p.historySize(), FrameProfiler::kHistory);
    const auto& h = p.history();
    const auto at = [&](int back) { return h[static_cast<size_t>((p.historyStart() + FrameProfiler::kHistory - back) % FrameProfiler::kHistory)]; };
    EXPECT_NEAR(at(1).frameMs(), 50.0, 1e-5) << "newest";
    EXPECT_NEAR(at(20).frameMs(), 50.0, 1e-5);
    EXPECT_NEAR(at(21).frameMs(), 10.0, 1e-5);
    EXPECT_NEAR(at(FrameProfiler::kHistory).frameMs(), 10.0, 1e-5) << "oldest";
}

}  // namespace
