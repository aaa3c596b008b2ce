/*
 * Passes each scene request to the installed handler, or starts a delayed load itself when none is
 * set.
 */
#include "game/shared/scene_load_request.h"

#include <utility>

#include "engine/core/scene.h"
#include "engine/tween/tween.h"

namespace Korvane::SceneLoadRequest {
namespace {

// Built on first use, so a handler can be set even during another file's static initialisation.
Handler& Current() {
    static Handler handler;
    return handler;
}

}  // namespace

void SetHandler(Handler handler) { Current() = std::move(handler); }

void Load(ScenesId scene, float startDelay) {
    if (const Handler& handler = Current()) {
        handler(scene, startDelay);
        return;
    }
    Engine::Tweens::DelayedCall(startDelay, [scene] { Engine::SceneManager::LoadScene(static_cast<int>(scene)); }).SetUpdate(true);
}

}  // namespace Korvane::SceneLoadRequest
