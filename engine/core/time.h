// Frame time as game code sees it. The runtime advances it; real time comes from the runner's clock.
#pragma once

#include <cstdint>

namespace Engine {

class Time {
public:
    // Game time: scaled, stops at time scale 0.
    static float time() { return static_cast<float>(inFixed_ ? fixedTime_ : time_); }
    static double timeAsDouble() { return inFixed_ ? fixedTime_ : time_; }
    // Inside FixedUpdate this is the fixed step, as game code expects.
    static float deltaTime() { return static_cast<float>(inFixed_ ? fixedDeltaTime_ : deltaTime_); }
    static float unscaledDeltaTime() { return static_cast<float>(unscaledDeltaTime_); }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static float fixedDeltaTime() { return static_cast<float>(fixedDeltaTime_); }
    static float fixedTime() { return static_cast<float>(fixedTime_); }
    static float timeScale() { return static_cast<float>(timeScale_); }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0.0 : scale; }
    static float realtimeSinceStartup() { return static_cast<float>(realtime_); }
    static double realtimeAsDouble() { return realtime_; }
    static int64_t frameCount() { return frameCount_; }
    static int64_t physicsStepCount() { return physicsSteps_; }
    static bool inFixedTimeStep() { return inFixed_; }
    // Longest game step one frame may take, so a stall does not become a spiral of physics steps.
    static constexpr double kMaximumDeltaTime = 1.0 / 3.0;

    static void ResetForTests();

private:
    friend class Runtime;
    static inline double time_ = 0, deltaTime_ = 0, unscaledDeltaTime_ = 0, unscaledTime_ = 0;
    static inline double fixedTime_ = 0, fixedDeltaTime_ = 0.02, timeScale_ = 1.0, realtime_ = 0;
    static inline double fixedAccumulator_ = 0;
    static inline int64_t frameCount_ = 0, physicsSteps_ = 0;
    static inline bool inFixed_ = false;
};

// Process-level settings the game sets and the runner honours.
class Application {
public:
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    // Frames follow the display's refresh when this is above 0; the target frame rate is then ignored.
    static int vSyncCount() { return vSyncCount_; }
    static void SetVSyncCount(int count) { vSyncCount_ = count < 0 ? 0 : count; }
    static int qualityLevel() { return qualityLevel_; }
    static void SetQualityLevel(int level, bool /*applyExpensiveChanges*/ = true) { qualityLevel_ = level; }
    // Seconds before the screen may sleep; negative means never.
    static int sleepTimeout() { return sleepTimeout_; }
    static void SetSleepTimeout(int seconds) { sleepTimeout_ = seconds; }
    static bool isHeadless() { return headless_; }
    static void SetHeadless(bool headless) { headless_ = headless; }
    static void Quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }
    static void ClearQuitRequest() { quitRequested_ = false; }

private:
    static inline int targetFrameRate_ = 30;
    static inline int vSyncCount_ = 0;
    static inline int qualityLevel_ = 0;
    static inline int sleepTimeout_ = 0;
    static inline bool headless_ = true;
    static inline bool quitRequested_ = false;
};

}  // namespace Engine
