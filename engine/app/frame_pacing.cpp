#include "engine/app/frame_pacing.h"

namespace Engine {

FramePace ChooseFramePace(int maxFps, bool uncapped, int targetFrameRate, int vSyncCount, int displayRate) {
    FramePace pace;
    if (uncapped) return pace;
    if (maxFps > 0) {
        pace.seconds = 1.0 / maxFps;
        return pace;
    }
    if (vSyncCount > 0) {
        pace.vsync = true;
        // A virtual display takes the swap interval and returns at once: the refresh rate still holds.
        pace.seconds = vSyncCount / static_cast<double>(displayRate > 0 ? displayRate : 60);
        return pace;
    }
    pace.seconds = 1.0 / (targetFrameRate > 0 ? targetFrameRate : 60);
    return pace;
}

}  // namespace Engine
