// What windowed frames cost, averaged for the run report: wall time split into update and render, and the
// renderer's draw statistics. The first frames (shader builds, first uploads) are left out.
#pragma once

#include <cstdint>

#include "engine/render/renderer.h"

namespace Engine {

class FrameTiming {
public:
    static constexpr int kWarmUpFrames = 30;

    // `updateMs` is the frame's game code, `renderMs` issuing and presenting the picture.
    void Add(double updateMs, double renderMs, const RenderStats& stats);
    int frames() const { return frames_; }
    // Writes "renderedFrames", "frameMs", "updateMs", "renderMs", "fps", "drawCalls", "triangles" and "culled"
    // (per-frame averages) into the run report.
    void Report() const;

private:
    int seen_ = 0;
    int frames_ = 0;
    double updateMs_ = 0.0, renderMs_ = 0.0;
    int64_t drawCalls_ = 0, triangles_ = 0, culled_ = 0;
};

}  // namespace Engine
