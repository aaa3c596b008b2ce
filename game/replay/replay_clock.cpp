#include "game/replay/replay_clock.h"

#include <algorithm>

namespace Korvane {

void ReplayClock::SetSpeedIndex(int index) { speedIndex = std::clamp(index, 0, static_cast<int>(kSpeeds.size()) - 1); }

int ReplayClock::FramesFor(double realDt, const std::function<std::optional<double>(size_t)>& stepAhead) {
    if (!stepAhead(0)) return 1;
    if (paused) return 0;
    owed += std::max(0.0, realDt) * Speed();
    int frames = 0;
    while (frames < kMostFramesPerTick) {
        const std::optional<double> step = stepAhead(static_cast<size_t>(frames));
        if (!step || *step > owed) break;
        owed -= *step;
        ++frames;
    }
    // What a capped tick could not run is dropped rather than owed ever more.
    if (frames == kMostFramesPerTick) owed = std::min(owed, 0.1);
    return frames;
}

}  // namespace Korvane
