// The wall clock the free-spin timers read, replaceable so tests can move time, and the local date-time
// text ("2026-12-24 18:05:00") the timers keep in the settings store.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace Spinvale {

using WallTime = std::chrono::system_clock::time_point;

struct WallClock {
    static inline std::function<WallTime()> now = [] { return std::chrono::system_clock::now(); };
    static WallTime Now() { return now ? now() : std::chrono::system_clock::now(); }
};

std::string FormatLocalTime(WallTime time);
// Empty when the text is not a whole local date-time.
std::optional<WallTime> ParseLocalTime(const std::string& text);

// Reads a stored time stamp: missing gives `now`; text that does not parse gives nothing (logged).
std::optional<WallTime> ReadStoredTime(const std::string& key, WallTime now);
void StoreTime(const std::string& key, WallTime time);

}  // namespace Spinvale
