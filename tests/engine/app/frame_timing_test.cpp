/*
 * Feeds hand-made frame splits to FrameTiming and reads back the averages that Report writes into
 * RunReport. RunReport is static state shared by both tests, so each clears it before and after
 * its own run.
 */
#include "engine/app/frame_timing.h"

#include <gtest/gtest.h>

#include "engine/app/run_report.h"

namespace {

using namespace Engine;

FrameSplit Split(double update, double physics, double submit, double present) {
    FrameSplit f;
    f.updateMs = update;
    f.physicsMs = physics;
    f.submitMs = submit;
    f.presentMs = present;
    return f;
}

TEST(FrameTimingTest, AveragesFramesAfterTheWarmUp) {
    RunReport::Clear();
    FrameTiming timing;
    RenderStats slow;
    slow.drawCalls = 1000;
    // These frames take 200 ms and 1000 draw calls each, so the averages below would be far off if
    // even one of them were counted.
    for (int i = 0; i < FrameTiming::kWarmUpFrames; ++i) timing.Add(Split(50.0, 50.0, 50.0, 50.0), slow);
    RenderStats stats;
    stats.drawCalls = 10;
    stats.triangles = 300;
    timing.Add(Split(1.5, 0.5, 3.0, 5.0), stats);
    stats.drawCalls = 20;
    timing.Add(Split(3.5, 0.5, 1.0, 5.0), stats);
    timing.Report();
    const auto& r = RunReport::Data();
    EXPECT_EQ(r["renderedFrames"], 2);
    EXPECT_DOUBLE_EQ(r["frameMs"].get<double>(), 10.0);
    // The game's frame with its fixed steps, and the picture issued and shown, as before the split.
    EXPECT_DOUBLE_EQ(r["updateMs"].get<double>(), 3.0);
    // Submit and present together: (3.0 + 5.0 + 1.0 + 5.0) / 2 = 7.0, just as updateMs above
    // includes physics.
    EXPECT_DOUBLE_EQ(r["renderMs"].get<double>(), 7.0);
    EXPECT_DOUBLE_EQ(r["physicsMs"].get<double>(), 0.5);
    EXPECT_DOUBLE_EQ(r["submitMs"].get<double>(), 2.0);
    EXPECT_DOUBLE_EQ(r["presentMs"].get<double>(), 5.0);
    EXPECT_DOUBLE_EQ(r["fps"].get<double>(), 100.0);
    EXPECT_EQ(r["drawCalls"], 15);
    EXPECT_EQ(r["triangles"], 300);
    RunReport::Clear();
}

TEST(FrameTimingTest, ARunShorterThanTheWarmUpReportsNoFrames) {
    RunReport::Clear();
    FrameTiming timing;
    // A single frame is still warm-up, so fps must come out as 0 without dividing by an empty
    // total.
    timing.Add(Split(2.0, 1.0, 3.0, 4.0), {});
    timing.Report();
    EXPECT_EQ(RunReport::Data()["renderedFrames"], 0);
    EXPECT_EQ(RunReport::Data()["fps"].get<double>(), 0.0);
    RunReport::Clear();
}

}  // namespace
