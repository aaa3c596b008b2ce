#include "engine/app/frame_timing.h"

#include <cmath>

#include "engine/app/run_report.h"

namespace Engine {
namespace {

// Whole hundredths print as short decimals in the JSON.
double Rounded(double v, double step) { return std::round(v / step) / std::round(1.0 / step); }

}  // namespace

void FrameTiming::Add(double updateMs, double renderMs, const RenderStats& stats) {
    if (++seen_ <= kWarmUpFrames) return;
    ++frames_;
    updateMs_ += updateMs;
    renderMs_ += renderMs;
    drawCalls_ += stats.drawCalls;
    triangles_ += stats.triangles;
    culled_ += stats.culled;
}

void FrameTiming::Report() const {
    const double n = frames_ > 0 ? static_cast<double>(frames_) : 1.0;
    const double update = updateMs_ / n, render = renderMs_ / n;
    RunReport::Set("renderedFrames", frames_);
    RunReport::Set("frameMs", Rounded(update + render, 0.01));
    RunReport::Set("updateMs", Rounded(update, 0.01));
    RunReport::Set("renderMs", Rounded(render, 0.01));
    RunReport::Set("fps", frames_ > 0 && update + render > 0.0 ? Rounded(1000.0 / (update + render), 0.1) : 0.0);
    RunReport::Set("drawCalls", std::lround(static_cast<double>(drawCalls_) / n));
    RunReport::Set("triangles", std::lround(static_cast<double>(triangles_) / n));
    RunReport::Set("culled", std::lround(static_cast<double>(culled_) / n));
}

}  // namespace Engine
