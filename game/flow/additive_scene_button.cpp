/*
 * Opens a named scene and stops game time while it is up, then puts the earlier time scale back on
 * closing. Load saves the scale and CloseScene restores it, while isLoaded turns away a second
 * load until the scene is closed here or reported unloaded.
 */
#include "game/flow/additive_scene_button.h"

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/audio/sound_effects.h"

namespace Korvane {
namespace {

void Click() {
    if (auto* sounds = SoundEffects::Instance()) sounds->DefaultUISound();
}

}  // namespace

void AdditiveSceneButton::OnEnable() {
    unloadedSubscription = Engine::SceneManager::sceneUnloaded().Listen([this](Engine::Scene* scene) {
        if (scene && scene->name() == sceneName) isLoaded = false;
    });
}

void AdditiveSceneButton::OnDisable() { unloadedSubscription.Reset(); }

void AdditiveSceneButton::Load(bool additive) {
    if (isLoaded) return;
    Engine::SceneManager::LoadSceneAsync(sceneName, additive ? Engine::LoadSceneMode::Additive : Engine::LoadSceneMode::Single);
    // After an unload by other means the time scale is still the one this button set.
    if (!holdsTimeScale) timeScaleBefore = Engine::Time::timeScale();
    // Marks the saved scale as valid, so a reload before CloseScene does not save the zero set
    // below as the scale to restore.
    holdsTimeScale = true;
    Engine::Time::SetTimeScale(0.0f);
    isLoaded = true;
    Click();
}

void AdditiveSceneButton::Open() { Load(true); }
void AdditiveSceneButton::OpenSingle() { Load(false); }

void AdditiveSceneButton::Close() {
    // The callback may run after this button is destroyed, so it holds a Ref and does nothing once
    // that is empty.
    if (fadeScript)
        fadeScript([ref = Engine::Ref<AdditiveSceneButton>(this)] {
            if (auto* self = ref.Get()) self->CloseScene();
        });
    else
        CloseScene();
    isLoaded = false;
    Click();
    OnClose.Raise();
}

void AdditiveSceneButton::CloseScene() {
    // The scene may already be gone; the time scale is handled either way.
    if (Engine::SceneManager::GetSceneByName(sceneName)) Engine::SceneManager::UnloadSceneAsync(sceneName);
    // A frozen game (the tutorial's question) stays frozen under a closed overlay.
    if (!DontChangeTimeScaleOnClose) Engine::Time::SetTimeScale(timeScaleBefore);
    holdsTimeScale = false;
}

void AdditiveSceneButton::Toggle() {
    if (isLoaded)
        Close();
    else
        Open();
}

}  // namespace Korvane
