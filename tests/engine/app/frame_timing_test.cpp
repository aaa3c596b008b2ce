#include "engine/app/frame_timing.h"

#include <gtest/gtest.h>

#include "engine/app/run_report.h"

namespace {

using namespace Engine;

TEST(FrameTimingTest, AveragesFramesAfterTheWarmUp) {
    RunReport::Clear();
    FrameTiming timing;
    RenderStats slow;
    slow.drawCalls = 1000;
    for (int i = 0; i < FrameTiming::kWarmUpFrames; ++i) timing.Add(100.0, 100.0, slow);
    RenderStats stats;
    stats.drawCalls = 10;
    stats.triangles = 300;
    timing.Add(2.0, 8.0, stats);
    stats.drawCalls = 20;
    timing.Add(4.0, 6.0, stats);
    timing.Report();
    const auto& r = RunReport::Data();
    EXPECT_EQ(r["renderedFrames"], 2);
    EXPECT_DOUBLE_EQ(r["frameMs"].get<double>(), 10.0);
    EXPECT_DOUBLE_EQ(r["updateMs"].get<double>(), 3.0);
    EXPECT_DOUBLE_EQ(r["renderMs"].get<double>(), 7.0);
    EXPECT_DOUBLE_EQ(r["fps"].get<double>(), 100.0);
    EXPECT_EQ(r["drawCalls"], 15);
    EXPECT_EQ(r["triangles"], 300);
    RunReport::Clear();
}

TEST(FrameTimingTest, ARunShorterThanTheWarmUpReportsNoFrames) {
    RunReport::Clear();
    FrameTiming timing;
    timing.Add(5.0, 5.0, {});
    timing.Report();
    EXPECT_EQ(RunReport::Data()["renderedFrames"], 0);
    EXPECT_EQ(RunReport::Data()["fps"].get<double>(), 0.0);
    RunReport::Clear();
}

}  // namespace
