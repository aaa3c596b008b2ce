/*
 * Splits each frame's wall time into four parts and keeps the latest split, a ring of recent ones
 * and averages over about a second. A frame has to be reported in order: begin, any number of
 * steps, end of steps, begin present, end. The closing call does the arithmetic from the time
 * marks and sums gathered before it.
 */
#include "engine/app/frame_profiler.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

constexpr double kSecondMs = 1000.0;

double Milliseconds(FrameProfiler::Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

FrameProfiler& FrameProfiler::Window() {
    static FrameProfiler profiler;
    return profiler;
}

void FrameProfiler::BeginFrame(Clock::time_point start) {
    start_ = stepsEnd_ = presentStart_ = start;
    physicsMs_ = rendererMs_ = 0.0;
}

// Adds up, since one tick may run several game frames.
void FrameProfiler::AddStep(double physicsMs, double submitMs) {
    physicsMs_ += physicsMs;
    rendererMs_ += submitMs;
}

void FrameProfiler::EndSteps(Clock::time_point at) { stepsEnd_ = at; }

void FrameProfiler::BeginPresent(Clock::time_point at) { presentStart_ = at; }

void FrameProfiler::EndFrame(Clock::time_point end, const RenderStats& stats) {
    FrameSplit f;
    // The parts are timed by different clocks' reads; the game's share takes the rounding, never below 0.
    f.physicsMs = physicsMs_;
    f.submitMs = rendererMs_ + Milliseconds(presentStart_ - stepsEnd_);
    // With 10 ms of steps holding 2 of physics and 3 of rendering, 5 are left for update; 1 ms
    // more before presenting makes submit 4.
    f.updateMs = std::max(0.0, Milliseconds(stepsEnd_ - start_) - physicsMs_ - rendererMs_);
    f.presentMs = Milliseconds(end - presentStart_);
    f.drawCalls = stats.drawCalls;
    f.triangles = stats.triangles;
    last_ = f;
    history_[static_cast<size_t>(next_)] = f;
    // Once the ring is full, the next slot to write is also the oldest frame.
    next_ = (next_ + 1) % kHistory;
    filled_ = std::min(filled_ + 1, kHistory);

    ++sumFrames_;
    sum_.updateMs += f.updateMs;
    sum_.physicsMs += f.physicsMs;
    sum_.submitMs += f.submitMs;
    sum_.presentMs += f.presentMs;
    sumDrawCalls_ += f.drawCalls;
    sumTriangles_ += f.triangles;
    // Frames of 16 ms close the window at the 63rd, with 1008 ms; until then readers keep the
    // previous averages.
    if (sum_.frameMs() < kSecondMs) return;
    const double n = sumFrames_;
    second_.updateMs = sum_.updateMs / n;
    second_.physicsMs = sum_.physicsMs / n;
    second_.submitMs = sum_.submitMs / n;
    second_.presentMs = sum_.presentMs / n;
    second_.drawCalls = static_cast<int>(std::lround(static_cast<double>(sumDrawCalls_) / n));
    second_.triangles = static_cast<int>(std::lround(static_cast<double>(sumTriangles_) / n));
    ++seconds_;
    sum_ = {};
    sumFrames_ = 0;
    sumDrawCalls_ = sumTriangles_ = 0;
}

}  // namespace Engine
