// What windowed frames cost, averaged for the run report: the profiler's split of each frame and the
// renderer's draw statistics. The first frames (shader builds, first uploads) are left out.
#pragma once

#include <cstdint>

#include "engine/app/frame_profiler.h"
#include "engine/render/renderer.h"

namespace Engine {

class FrameTiming {
public:
    static constexpr int kWarmUpFrames = 30;

    void Add(const FrameSplit& split, const RenderStats& stats);
    int frames() const { return frames_; }
    // Writes "renderedFrames", "frameMs", "updateMs" (the game's code with its fixed steps), "physicsMs",
    // "renderMs" (submit and present), "submitMs", "presentMs", "fps", "drawCalls", "triangles" and
    // "culled" (per-frame averages) into the run report.
    void Report() const;

private:
    int seen_ = 0;
    int frames_ = 0;
    double updateMs_ = 0.0, physicsMs_ = 0.0, submitMs_ = 0.0, presentMs_ = 0.0;
    int64_t drawCalls_ = 0, triangles_ = 0, culled_ = 0;
};

}  // namespace Engine
