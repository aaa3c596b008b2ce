// How fast a replay plays in a window: paused, or a speed from x0.25 to x4. The race itself always runs
// the recorded frames with their recorded steps; the speed only sets how many of them a window frame runs.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

namespace Korvane {

class ReplayClock {
public:
    static constexpr std::array<double, 5> kSpeeds{0.25, 0.5, 1.0, 2.0, 4.0};
    static constexpr int kNormalSpeed = 2;
    // A slow window does not make a fast replay run away with whole seconds of frames at once.
    static constexpr int kMostFramesPerTick = 8;

    bool Paused() const { return paused; }
    void SetPaused(bool value) { paused = value; }
    void TogglePause() { paused = !paused; }
    int SpeedIndex() const { return speedIndex; }
    double Speed() const { return kSpeeds[static_cast<size_t>(speedIndex)]; }
    void SetSpeedIndex(int index);
    void Faster() { SetSpeedIndex(speedIndex + 1); }
    void Slower() { SetSpeedIndex(speedIndex - 1); }

    // The recorded frames to run in a window frame of `realDt` seconds; `stepAhead(k)` is the recorded
    // step of the k-th frame still to run, nothing past the end (where one frame runs, so the run ends).
    int FramesFor(double realDt, const std::function<std::optional<double>(size_t)>& stepAhead);

private:
    bool paused = false;
    int speedIndex = kNormalSpeed;
    double owed = 0.0;  // replay seconds due but not run yet
};

}  // namespace Korvane
