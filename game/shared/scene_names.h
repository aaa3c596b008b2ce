// The names the scenes are registered and loaded by; the music player tells the garage and the race apart
// by them.
#pragma once

namespace Korvane {

inline constexpr const char* kLoadingSceneName = "Loading";
inline constexpr const char* kMenuSceneName = "Menu Scene";
inline constexpr const char* kGameSceneName = "Gameplay Scene";
inline constexpr const char* kDummySceneName = "Dummy";
inline constexpr const char* kEndSceneName = "End Scene";
inline constexpr const char* kWheelSpinSceneName = "WheelSpinScene";
inline constexpr const char* kPauseSceneName = "Pause Scene";
inline constexpr const char* kLeaderboardSceneName = "Leaderboard";
inline constexpr const char* kAchievementsSceneName = "Achievements";

}  // namespace Korvane
