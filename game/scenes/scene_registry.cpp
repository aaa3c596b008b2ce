/*
 * Ties scene numbers and names to the builder functions that fill the scenes, so that the scene
 * manager can load them by either key.
 */
#include "game/scenes/scene_registry.h"

#include "engine/core/scene.h"
#include "game/scenes/end_scene.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/loading_scene.h"
#include "game/scenes/menu_scene.h"
#include "game/scenes/pause_scene.h"
#include "game/scenes/service_screens.h"
#include "game/scenes/wheel_spin_scene.h"
#include "game/shared/game_types.h"

namespace Korvane {

void RegisterGameScenes() {
    using Engine::SceneManager;
    // Emptied first, so a repeated call replaces the entries instead of adding them a second time.
    SceneManager::ClearRegistry();
    // Scenes without a builder load empty, which is a valid scene.
    SceneManager::RegisterScene(static_cast<int>(ScenesId::Loading), kLoadingSceneName, BuildLoadingScene);
    SceneManager::RegisterScene(static_cast<int>(ScenesId::Menu), kMenuSceneName, BuildMenuScene);
    SceneManager::RegisterScene(static_cast<int>(ScenesId::Game), kGameSceneName, BuildGameScene);
    SceneManager::RegisterScene(static_cast<int>(ScenesId::Dummy), kDummySceneName, {});
    // The scenes from here on share -1 in place of a number of their own, so they have to be
    // loaded by name.
    SceneManager::RegisterScene(-1, kEndSceneName, BuildEndScene);
    SceneManager::RegisterScene(-1, kWheelSpinSceneName, BuildWheelSpinScene);
    SceneManager::RegisterScene(-1, kPauseSceneName, BuildPauseScene);
    SceneManager::RegisterScene(-1, kLeaderboardSceneName, BuildLeaderboardScene);
    SceneManager::RegisterScene(-1, kAchievementsSceneName, BuildAchievementsScene);
}

}  // namespace Korvane
