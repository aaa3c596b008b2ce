// The developer panel of a windowed run, drawn with Dear ImGui over the finished frame. F1 shows and
// hides it; while it is shown it takes the mouse and keys it is used with. The game says what it holds.
#pragma once

#include <functional>

namespace Engine {

class DevPanel {
public:
    // ImGui calls that fill the panel, made once a frame while it is shown.
    static void SetContents(std::function<void()> draw);
    static void Toggle();
    static bool Visible();
    // Once a frame after the frame is drawn and before it is shown (no-op when hidden or headless).
    static void Draw();
    // A collapsing section with the window's frame profile (FrameProfiler::Window): this frame, the last
    // second's averages and a graph of recent frames. For the game's panel to place among its own.
    static void DrawFrameProfile();
    // Frees the ImGui context and backends (before the window closes).
    static void Shutdown();
};

}  // namespace Engine
