// Every scene of the game, registered by number and by name before the first load.
#pragma once

namespace Korvane {

// The music player tells the garage and the race apart by these names.
inline constexpr const char* kLoadingSceneName = "Loading";
inline constexpr const char* kMenuSceneName = "Menu Scene";
inline constexpr const char* kGameSceneName = "Gameplay Scene";
inline constexpr const char* kDummySceneName = "Dummy";
inline constexpr const char* kEndSceneName = "End Scene";
inline constexpr const char* kWheelSpinSceneName = "WheelSpinScene";

void RegisterGameScenes();

}  // namespace Korvane
