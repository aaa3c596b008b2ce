/*
 * Picks a quality level from the renderer's name and thread count, then lowers it when measured
 * frames run too long. Begin sets the start level, Watch opens the measuring, and Observe takes
 * frame times until Settle closes it for good. The session functions share one instance and an
 * on/off flag, and push the level to Application only while the flag is on.
 */
#include "engine/render/auto_quality.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace Engine {
namespace {

bool Contains(std::string_view text, std::string_view word) {
    // Only the text is lower-cased, so the word must be passed in lower case.
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find(word) != std::string::npos;
}

}  // namespace

bool AutoQuality::IsSoftwareRenderer(std::string_view glRenderer) {
    return Contains(glRenderer, "llvmpipe") || Contains(glRenderer, "softpipe") || Contains(glRenderer, "swrast") ||
           Contains(glRenderer, "software");
}

int AutoQuality::StartLevel(std::string_view glRenderer, int rasterThreads) {
    if (!IsSoftwareRenderer(glRenderer)) return kGpuLevel;
    if (rasterThreads <= 2) return 0;
    if (rasterThreads <= 4) return 1;
    if (rasterThreads <= 8) return 2;
    return 3;
}

int AutoQuality::RasterThreads(std::string_view glRenderer) {
    if (Contains(glRenderer, "softpipe")) return 1;
    if (const char* env = std::getenv("LP_NUM_THREADS")) {
        char* end = nullptr;
        // Text without a leading number, or a negative one, falls through to the core count; "0"
        // gives 1.
        const long n = std::strtol(env, &end, 10);
        // llvmpipe draws on its own thread with 0.
        if (end != env && n >= 0) return static_cast<int>(std::max(1L, n));
    }
    // hardware_concurrency may return 0 when the count is unknown.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void AutoQuality::Begin(std::string_view glRenderer, int rasterThreads) {
    *this = {};
    software_ = IsSoftwareRenderer(glRenderer);
    level_ = StartLevel(glRenderer, rasterThreads);
    settled_ = !software_;
}

void AutoQuality::Watch() {
    // A repeated call during a watch leaves the running window alone.
    if (settled_ || watching_) return;
    watching_ = true;
    skip_ = kSettleFrames;
    frames_ = 0;
    windowMs_ = 0.0;
}

bool AutoQuality::Observe(double frameMs) {
    if (!watching_) return false;
    // Skipped frames count towards the watch time too, though not towards the mean.
    watchedMs_ += frameMs;
    if (skip_ > 0) {
        --skip_;
    } else {
        windowMs_ += frameMs;
        // Ten skipped and thirty measured frames make frame 40 the earliest step. A mean of 20 ms
        // exceeds the 16.67 ms budget and steps down; a single slow frame may be averaged away.
        if (++frames_ == kWindowFrames) {
            const double mean = windowMs_ / kWindowFrames;
            frames_ = 0;
            windowMs_ = 0.0;
            if (mean > kFrameBudgetMs && level_ > 0) {
                --level_;
                skip_ = kSettleFrames;
                // The lower level gets a full 8 seconds of its own to prove itself.
                watchedMs_ = 0.0;
                if (level_ == 0) Settle();
                return true;
            }
        }
    }
    if (watchedMs_ >= kWatchMs) Settle();
    return false;
}

void AutoQuality::Settle() {
    watching_ = false;
    settled_ = true;
}

namespace AutoQualitySession {
namespace {

AutoQuality current;
bool enabled = false;

void Apply() {
    if (enabled) Application::SetQualityLevel(current.level());
}

}  // namespace

void SetEnabled(bool on) {
    enabled = on;
    Apply();
}

bool Enabled() { return enabled; }

void RendererReady(std::string_view glRenderer) {
    const int threads = AutoQuality::RasterThreads(glRenderer);
    // A race built before the window opened (--race) is still the one to watch.
    const bool raceWaiting = current.watching();
    // Begin clears the watching flag, which is why it is read beforehand and the watch reopened
    // after.
    current.Begin(glRenderer, threads);
    if (raceWaiting) current.Watch();
    if (AutoQuality::IsSoftwareRenderer(glRenderer))
        Log::Message("Quality: software rasteriser with " + std::to_string(threads) + " threads, automatic level starts at " +
                  std::to_string(current.level()));
    Apply();
}

void WatchRace() { current.Watch(); }

void ObserveFrame(double frameMs) {
    // While disabled, Observe is not called, so the watch stands still.
    if (!enabled || !current.Observe(frameMs)) return;
    Log::Message("Quality: frames over 16.7 ms, automatic level down to " + std::to_string(current.level()));
    Apply();
}

const AutoQuality& Current() { return current; }

void ResetForTests() {
    current = {};
    enabled = false;
}

}  // namespace AutoQualitySession
}  // namespace Engine
