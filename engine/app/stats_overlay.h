// The developer overlay of a windowed run: frames per second, the frame's time split into update and
// render, draw calls and triangles, in the top-left corner over everything. F3 shows and hides it.
#pragma once

#include "engine/core/object.h"
#include "engine/render/renderer.h"

namespace Engine {

class GameObject;
class Text;

class StatsOverlay {
public:
    void Toggle();
    bool Visible() const { return visible_; }
    // Once a frame; the shown figures are averages over half a second so they can be read.
    void Add(double updateMs, double renderMs, const RenderStats& stats);

private:
    void Build();
    bool visible_ = false;
    Ref<GameObject> root_;
    Ref<Text> text_;
    int frames_ = 0;
    double updateMs_ = 0.0, renderMs_ = 0.0;
    long long drawCalls_ = 0, triangles_ = 0;
};

}  // namespace Engine
