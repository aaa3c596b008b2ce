// How the settings store holds the game's values: the defaults of its keys (the keys are in user_data.h)
// and the text forms of booleans and timer dates.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Korvane {

namespace SettingsDefaults {
inline constexpr const char* kMusicOn = "true";
inline constexpr const char* kSoundsOn = "true";
// The automatic level (UserData::kAutoQuality).
inline constexpr int kGfxQuality = -1;
inline constexpr const char* kPostProcessingOn = "false";
inline constexpr int kShowroomIndex = 0;
inline constexpr int kRecord = 0;
inline constexpr int kIsTutorialDone = 0;
// The prize-wheel screen reads 3 when it opens (and writes it back at once); its spin count getter reads 2.
inline constexpr int kSpinCountOnOpen = 3;
inline constexpr int kSpinCountInGetter = 2;
inline constexpr int kCoinsCount = 3000;
inline constexpr const char* kGhostCarOn = "true";
inline constexpr int kFrameRate = 30;
// TIMER_KEY and WATCH_VIDEO_TIMER_KEY default to the current time.
}  // namespace SettingsDefaults

// "True" / "False".
std::string FormatSettingsBool(bool value);
// Case-insensitive "true" / "false" with surrounding whitespace allowed; null for anything else.
std::optional<bool> ParseSettingsBool(std::string_view text);

// Local date and time as "MM/dd/yyyy HH:mm:ss", the platform's general date-time form.
std::string FormatSettingsDateTime(std::chrono::system_clock::time_point when);
std::optional<std::chrono::system_clock::time_point> ParseSettingsDateTime(std::string_view text);

}  // namespace Korvane
