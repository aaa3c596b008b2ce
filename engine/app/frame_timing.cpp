/*
 * Averages what windowed frames cost and puts the figures into the run report. Add is called once
 * per frame and sums the time split and the draw counts, dropping the warm-up frames. Report
 * divides each sum by the frames kept, so it is meant for after the last Add.
 */
#include "engine/app/frame_timing.h"

#include <cmath>

#include "engine/app/run_report.h"

namespace Engine {
namespace {

// Whole hundredths print as short decimals in the JSON.
double Rounded(double v, double step) { return std::round(v / step) / std::round(1.0 / step); }

}  // namespace

void FrameTiming::Add(const FrameSplit& split, const RenderStats& stats) {
    // With kWarmUpFrames at 30, the 31st call is the first one counted.
    if (++seen_ <= kWarmUpFrames) return;
    ++frames_;
    updateMs_ += split.updateMs;
    physicsMs_ += split.physicsMs;
    submitMs_ += split.submitMs;
    presentMs_ += split.presentMs;
    drawCalls_ += stats.drawCalls;
    triangles_ += stats.triangles;
    culled_ += stats.culled;
}

void FrameTiming::Report() const {
    // A run that ends during warm-up has only zero sums; dividing them by 1 reports zeros instead
    // of NaN.
    const double n = frames_ > 0 ? static_cast<double>(frames_) : 1.0;
    // "updateMs" kept its meaning from before the split: all of the game's frame, fixed steps included.
    const double update = (updateMs_ + physicsMs_) / n, render = (submitMs_ + presentMs_) / n;
    RunReport::Set("renderedFrames", frames_);
    RunReport::Set("frameMs", Rounded(update + render, 0.01));
    RunReport::Set("updateMs", Rounded(update, 0.01));
    RunReport::Set("physicsMs", Rounded(physicsMs_ / n, 0.01));
    RunReport::Set("renderMs", Rounded(render, 0.01));
    RunReport::Set("submitMs", Rounded(submitMs_ / n, 0.01));
    RunReport::Set("presentMs", Rounded(presentMs_ / n, 0.01));
    // The rate comes from the unrounded average frame time, not from averaging each frame's rate:
    // 4 ms of update and 6 ms of render give 1000 / 10 = 100 fps.
    RunReport::Set("fps", frames_ > 0 && update + render > 0.0 ? Rounded(1000.0 / (update + render), 0.1) : 0.0);
    RunReport::Set("drawCalls", std::lround(static_cast<double>(drawCalls_) / n));
    RunReport::Set("triangles", std::lround(static_cast<double>(triangles_) / n));
    RunReport::Set("culled", std::lround(static_cast<double>(culled_) / n));
}

}  // namespace Engine
