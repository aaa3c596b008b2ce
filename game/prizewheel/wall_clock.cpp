/*
 * Turns wall-clock times into local date-time text for the settings store and back. The text holds
 * whole seconds, so a time read back can be up to a second earlier than the one stored.
 */
#include "game/prizewheel/wall_clock.h"

#include <ctime>
#include <iomanip>
#include <sstream>

#include "engine/core/log.h"
#include "engine/storage/settings_store.h"

namespace Spinvale {

std::string FormatLocalTime(WallTime time) {
    std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&t, &local);
    std::ostringstream out;
    out << std::put_time(&local, "%Y-%m-%d %H:%M:%S");
    return out.str();
}

std::optional<WallTime> ParseLocalTime(const std::string& text) {
    std::tm local{};
    std::istringstream in(text);
    in >> std::get_time(&local, "%Y-%m-%d %H:%M:%S");
    if (in.fail()) return std::nullopt;
    in >> std::ws;
    // Trailing blanks are accepted, but anything else after the seconds makes the whole text
    // invalid.
    if (!in.eof()) return std::nullopt;
    // Lets mktime work out whether daylight saving applies; the zero set above would mean standard
    // time and shift summer times by an hour.
    local.tm_isdst = -1;
    std::time_t t = std::mktime(&local);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    return std::chrono::system_clock::from_time_t(t);
}

std::optional<WallTime> ReadStoredTime(const std::string& key, WallTime now) {
    Engine::SettingsStore& store = Engine::Settings();
    // The fallback is only returned, not stored; a caller that wants to keep it must call
    // StoreTime.
    if (!store.HasKey(key)) return now;
    std::string text = store.GetString(key, FormatLocalTime(now));
    std::optional<WallTime> parsed = ParseLocalTime(text);
    if (!parsed) Engine::Log::Warning("The stored time \"" + text + "\" under " + key + " is not a date and time (yyyy-MM-dd HH:mm:ss)");
    return parsed;
}

void StoreTime(const std::string& key, WallTime time) {
    Engine::SettingsStore& store = Engine::Settings();
    store.SetString(key, FormatLocalTime(time));
    store.Save();
}

}  // namespace Spinvale
