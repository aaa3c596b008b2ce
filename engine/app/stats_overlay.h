// The developer overlay of a windowed run: frames per second, the frame's time split into update, physics,
// submit and present, draw calls and triangles, in the top-left corner over everything. F3 shows and hides it.
#pragma once

#include "engine/core/object.h"
#include <cstdint>

#include "engine/app/frame_profiler.h"

namespace Engine {

class GameObject;
class Text;

class StatsOverlay {
public:
    void Toggle();
    bool Visible() const { return visible_; }
    // Once a frame; shows the profiler's averages over a second, so they can be read.
    void Show(const FrameProfiler& profile);

private:
    void Build();
    bool visible_ = false;
    Ref<GameObject> root_;
    Ref<Text> text_;
    int64_t shownSecond_ = -1;
};

}  // namespace Engine
