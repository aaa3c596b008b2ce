// How a windowed frame is paced: the game's frame rate, the display's refresh, or a benchmark's cap.
#pragma once

namespace Engine {

struct FramePace {
    // Ask the display to hold each frame until its refresh.
    bool vsync = false;
    // Seconds a frame lasts at least; 0 draws as fast as the machine allows.
    double seconds = 0.0;
};

// `maxFps` and `uncapped` come from the command line and beat the game's settings; `vSyncCount` above 0
// follows the display (at `displayRate`, a floor in case the driver cannot wait for it); otherwise the
// game's `targetFrameRate`, or 60 when it sets none.
FramePace ChooseFramePace(int maxFps, bool uncapped, int targetFrameRate, int vSyncCount, int displayRate);

}  // namespace Engine
