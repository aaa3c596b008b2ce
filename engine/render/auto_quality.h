// The quality level the game picks by itself while the player has chosen none. A real GPU draws the default
// level. A software rasteriser starts at a level its thread count can carry, then the frame times of the
// first seconds of a race step it down, one level at a time, while a frame takes longer than 1/60 s; the
// level it ends on stays for the session.
#pragma once

#include <string_view>

namespace Engine {

class AutoQuality {
public:
    static constexpr int kGpuLevel = 3;
    static constexpr double kFrameBudgetMs = 1000.0 / 60.0;
    // Frames skipped after a start or a step (the rasteriser compiles its shaders for the new state), then
    // the frames whose mean decides, then how long a level must hold before the watch ends.
    static constexpr int kSettleFrames = 10;
    static constexpr int kWindowFrames = 30;
    static constexpr double kWatchMs = 8000.0;

    // Mesa's software drivers and anything that calls itself a software rasteriser.
    static bool IsSoftwareRenderer(std::string_view glRenderer);
    static int StartLevel(std::string_view glRenderer, int rasterThreads);
    // The threads a software rasteriser draws with: LP_NUM_THREADS when set, else every core; softpipe has one.
    static int RasterThreads(std::string_view glRenderer);

    // A new renderer: back to its start level, nothing watched yet.
    void Begin(std::string_view glRenderer, int rasterThreads);
    // A race starts: its frames are watched unless the level is already settled (or the GPU is real).
    void Watch();
    // One frame's own work (not the wait for the next); true when the level stepped down.
    bool Observe(double frameMs);

    int level() const { return level_; }
    bool watching() const { return watching_; }

private:
    void Settle();

    int level_ = kGpuLevel;
    bool software_ = false;
    bool watching_ = false;
    bool settled_ = false;
    int skip_ = 0;
    int frames_ = 0;
    double windowMs_ = 0.0;
    double watchedMs_ = 0.0;
};

// The session's automatic quality, applied to Application::qualityLevel while it is on.
namespace AutoQualitySession {
// On while the player has chosen no level; turning it on applies its level at once.
void SetEnabled(bool enabled);
bool Enabled();
// The renderer calls this with GL_RENDERER once its context exists.
void RendererReady(std::string_view glRenderer);
void WatchRace();
void ObserveFrame(double frameMs);
const AutoQuality& Current();
void ResetForTests();
}  // namespace AutoQualitySession

}  // namespace Engine
