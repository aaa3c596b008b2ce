/*
 * Converts booleans and local dates between their values and the text kept in the settings store.
 * The parsers return null for text they cannot accept, so the caller chooses the fallback. Dates
 * are written in whole seconds, so a fraction is lost on the way through text.
 */
#include "game/profile/settings_values.h"

#include <cstdio>
#include <ctime>

namespace Korvane {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// lowerWord has to be in lower case already, as only text is folded.
bool EqualsIgnoringCase(std::string_view text, std::string_view lowerWord) {
    if (text.size() != lowerWord.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerWord[i]) return false;
    }
    return true;
}

}  // namespace

std::string FormatSettingsBool(bool value) { return value ? "True" : "False"; }

std::optional<bool> ParseSettingsBool(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    if (EqualsIgnoringCase(text, "true")) return true;
    if (EqualsIgnoringCase(text, "false")) return false;
    return std::nullopt;
}

std::string FormatSettingsDateTime(std::chrono::system_clock::time_point when) {
    std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &local);
    return text;
}

std::optional<std::chrono::system_clock::time_point> ParseSettingsDateTime(std::string_view text) {
    const std::string copy(text);
    std::tm local{};
    int consumed = 0;
    // %n is not counted among the six fields; comparing its position with the length refuses
    // trailing text.
    if (std::sscanf(copy.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%n", &local.tm_mon, &local.tm_mday, &local.tm_year,
                    &local.tm_hour, &local.tm_min, &local.tm_sec, &consumed) != 6 ||
        static_cast<size_t>(consumed) != copy.size())
        return std::nullopt;
    if (local.tm_mon < 1 || local.tm_mon > 12 || local.tm_mday < 1 || local.tm_mday > 31 || local.tm_hour > 23 ||
        local.tm_min > 59 || local.tm_sec > 60 || local.tm_hour < 0 || local.tm_min < 0 || local.tm_sec < 0)
        return std::nullopt;
    // mktime counts months from 0 and years from 1900, so 03/15/2024 becomes 2 and 124; the -1
    // lets it work out daylight saving itself.
    local.tm_mon -= 1;
    local.tm_year -= 1900;
    local.tm_isdst = -1;
    std::time_t t = std::mktime(&local);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    return std::chrono::system_clock::from_time_t(t);
}

}  // namespace Korvane
