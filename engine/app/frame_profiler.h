// Where a windowed frame's wall time goes: game code, the fixed steps, issuing the GL calls and presenting
// (which waits for the rasteriser), with what the frame drew. The runner fills it from its clock each frame;
// the developer panel, the F3 overlay and the run report read it.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>

#include "engine/render/renderer.h"

namespace Engine {

struct FrameSplit {
    double updateMs = 0.0;
    double physicsMs = 0.0;
    double submitMs = 0.0;
    double presentMs = 0.0;
    int drawCalls = 0;
    int triangles = 0;
    double frameMs() const { return updateMs + physicsMs + submitMs + presentMs; }
};

class FrameProfiler {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kHistory = 120;

    // The profiler of the window's frames.
    static FrameProfiler& Window();

    void BeginFrame(Clock::time_point start);
    // After each game frame (or redraw) of the tick: its fixed steps' and the renderer's own milliseconds.
    void AddStep(double physicsMs, double submitMs);
    // The game's frames are done; what runs from here to Present (the developer panel) is submitting.
    void EndSteps(Clock::time_point at);
    void BeginPresent(Clock::time_point at);
    void EndFrame(Clock::time_point end, const RenderStats& stats);

    const FrameSplit& last() const { return last_; }
    // Per-frame averages over the last whole second of frames; `seconds()` counts them, so readers can
    // tell when a new one is in.
    const FrameSplit& second() const { return second_; }
    int64_t seconds() const { return seconds_; }
    // The last kHistory frames, oldest first from `historyStart()`, wrapping.
    const std::array<FrameSplit, kHistory>& history() const { return history_; }
    int historyStart() const { return next_; }
    int historySize() const { return filled_; }

private:
    Clock::time_point start_, stepsEnd_, presentStart_;
    double physicsMs_ = 0.0, rendererMs_ = 0.0;
    FrameSplit last_, second_, sum_;
    int sumFrames_ = 0;
    int64_t sumDrawCalls_ = 0, sumTriangles_ = 0;
    int64_t seconds_ = 0;
    std::array<FrameSplit, kHistory> history_{};
    int next_ = 0, filled_ = 0;
};

}  // namespace Engine
