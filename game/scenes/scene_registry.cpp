#include "game/scenes/scene_registry.h"

#include "engine/core/scene.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/wheel_spin_scene.h"
#include "game/shared/game_types.h"

namespace Korvane {

void RegisterGameScenes() {
    using Engine::SceneManager;
    SceneManager::ClearRegistry();
    // The race has a builder; the other scenes load empty, which is a valid scene.
    SceneManager::RegisterScene(static_cast<int>(ScenesId::Loading), kLoadingSceneName, {});
    SceneManager::RegisterScene(static_cast<int>(ScenesId::Menu), kMenuSceneName, {});
    SceneManager::RegisterScene(static_cast<int>(ScenesId::Game), kGameSceneName, BuildGameScene);
    SceneManager::RegisterScene(static_cast<int>(ScenesId::Dummy), kDummySceneName, {});
    SceneManager::RegisterScene(-1, kEndSceneName, {});
    SceneManager::RegisterScene(-1, kWheelSpinSceneName, BuildWheelSpinScene);
}

}  // namespace Korvane
