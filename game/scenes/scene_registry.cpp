#include "game/scenes/scene_registry.h"

#include <cstdlib>

#include "engine/core/scene.h"
#include "game/scenes/end_scene.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/play_menu.h"
#include "game/shared/game_types.h"

namespace Korvane {

void RegisterGameScenes() {
    using Engine::SceneManager;
    SceneManager::ClearRegistry();
    // The race and its results have builders; the other scenes load empty, which is a valid scene.
    SceneManager::RegisterScene(static_cast<int>(ScenesId::Loading), kLoadingSceneName, {});
    const bool playMenuPreview = std::getenv("KORVANE_PLAY_MENU_PREVIEW") != nullptr;
    SceneManager::RegisterScene(static_cast<int>(ScenesId::Menu), kMenuSceneName,
                                playMenuPreview ? Engine::SceneBuilder(BuildPlayMenuPreviewScene) : Engine::SceneBuilder{});
    SceneManager::RegisterScene(static_cast<int>(ScenesId::Game), kGameSceneName, BuildGameScene);
    SceneManager::RegisterScene(static_cast<int>(ScenesId::Dummy), kDummySceneName, {});
    SceneManager::RegisterScene(-1, kEndSceneName, BuildEndScene);
    SceneManager::RegisterScene(-1, kWheelSpinSceneName, {});
}

}  // namespace Korvane
