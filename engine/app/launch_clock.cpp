/*
 * Keeps one launch time for the process and measures from it on the steady clock, which
 * adjustments of the system time do not move.
 */
#include "engine/app/launch_clock.h"

#include <chrono>
#include <optional>

namespace Engine::LaunchClock {
namespace {

std::optional<std::chrono::steady_clock::time_point>& Launched() {
    static std::optional<std::chrono::steady_clock::time_point> at;
    return at;
}

}  // namespace

// Another call replaces the launch time, so later readings count from there.
void Start() { Launched() = std::chrono::steady_clock::now(); }

double Milliseconds() {
    if (!Launched()) Start();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - *Launched()).count();
}

}  // namespace Engine::LaunchClock
