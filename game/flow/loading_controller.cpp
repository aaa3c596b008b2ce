/*
 * Load records the scene index, raises the start event and hands the work to a coroutine on the
 * kept loader. LoadRoutine waits out the start delay, passes through the Dummy scene for a Single
 * load and starts the real one; LoadingRoutine then reports progress each frame and raises the end
 * event. The index, operation and routine handle are static and hold the values of the latest
 * load.
 */
#include "game/flow/loading_controller.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/flow/loading_screen.h"
#include "game/shared/scene_load_request.h"

namespace Korvane {

void LoadingController::Awake() { instance = this; }

LoadingController* LoadingController::CreatePersistent() {
    // A repeated call gets the existing loader, so no second cover is built.
    if (Instance()) return Instance();
    Engine::Scene* scene = Engine::SceneManager::GetActiveScene();
    ENGINE_ASSERT(scene, "LoadingController::CreatePersistent: no scene is loaded");
    Engine::GameObject* go = Engine::GameObject::Create("LoadingController", scene);
    auto* loader = go->AddComponent<LoadingController>();
    auto* cover = go->AddComponent<LoadingScreenController>();
    // The cover goes with the loader: it is up while the scene under it is replaced.
    cover->loadingScreen = Engine::Ref<LoadingScreen>(BuildLoadingScreen(*scene));
    // Attached as a child before the loader is made persistent, so the cover is kept along with
    // it.
    cover->loadingScreen->transform()->SetParent(go->transform(), false);
    // The load coroutines run on this object, so it must outlive the scene it was created in,
    // which a Single load replaces.
    Engine::GameObject::DontDestroyOnLoad(go);
    // Screens that ask for the next scene (results, road picker) now go under the cover.
    SceneLoadRequest::SetHandler([](ScenesId next, float startDelay) { Load(next, Mode::Single, startDelay); });
    return loader;
}

void LoadingController::Load(ScenesId sceneId, Mode mode, float startDelay, Done onDoneCallback, float endDelay) {
    Load(static_cast<int>(sceneId), mode, startDelay, std::move(onDoneCallback), endDelay);
}

void LoadingController::Load(int sceneIndex, Mode mode, float startDelay, Done onDoneCallback, float endDelay) {
    // Stored before the event, so a listener that asks for CurrentLoadingSceneIndex gets the new
    // scene.
    currentLoadingSceneIndex = sceneIndex;
    OnStartLoadingScene.Raise(sceneIndex, mode);
    LoadingController* loader = Instance();
    // This path skips the delays and raises no progress or end event; the callback hangs on the
    // operation itself.
    if (!loader) {
        auto op = Engine::SceneManager::LoadSceneAsync(sceneIndex, mode);
        if (op && onDoneCallback) op->completed.Subscribe(std::move(onDoneCallback));
        return;
    }
    loadingRoutine = loader->StartCoroutine(loader->LoadRoutine(sceneIndex, mode, startDelay, std::move(onDoneCallback), endDelay));
}

Engine::Coroutine LoadingController::LoadRoutine(int sceneIndex, Mode mode, float startDelay, Done onDone, float endDelay) {
    // Real time, because a load may be asked for while the time scale is 0, as after a race has
    // ended.
    co_await Engine::WaitForSecondsRealtime(startDelay);
    // An additive load keeps the scenes beneath it, so there is nothing to clear first.
    if (mode == Mode::Single) {
        auto dummy = Engine::SceneManager::LoadSceneAsync(static_cast<int>(ScenesId::Dummy), Mode::Single);
        // A Dummy load that could not start counts as done, so the wait cannot hang on it.
        auto dummyDone = [dummy] { return !dummy || dummy->isDone(); };
        co_await Engine::WaitUntil(dummyDone);
        co_await Engine::WaitForSecondsRealtime(kClearPause);
    }
    loadProcess = Engine::SceneManager::LoadSceneAsync(sceneIndex, mode);
    if (!loadProcess) {
        Engine::Log::Error("LoadingController: scene " + std::to_string(sceneIndex) + " could not be loaded");
        co_return;
    }
    co_await LoadingRoutine(mode, std::move(onDone), endDelay);
}

Engine::Coroutine LoadingController::LoadingRoutine(Mode mode, Done onDone, float endDelay) {
    float loadingTime = 0.0f;
    // Both conditions must hold: a load done after 0.3 s still runs the loop to 1 s, and one that
    // takes 4 s runs it until it is done.
    while (!(loadingTime >= MinLoadTime && loadProcess && loadProcess->isDone())) {
        loadingTime += Engine::Time::unscaledDeltaTime();
        OnLoadingProgressChanged.Raise(loadProcess ? loadProcess->progress() : 0.0f);
        co_await Engine::WaitForNextFrame();
    }
    // Called before endDelay, so the callback's work is finished by the time the end event is
    // raised.
    if (onDone) onDone();
    if (endDelay > 0.0f) co_await Engine::WaitForSecondsRealtime(endDelay);
    OnEndLoadingScene.Raise(currentLoadingSceneIndex, mode);
}

void LoadingController::UnloadScene(int sceneIndex, Done onDoneCallback) {
    Engine::Scene* scene = Engine::SceneManager::GetSceneByBuildIndex(sceneIndex);
    auto op = scene ? Engine::SceneManager::UnloadSceneAsync(scene) : nullptr;
    // A scene that is not loaded gives no operation, so the callback runs at once; otherwise it
    // waits for the unload to complete.
    if (!op) {
        if (onDoneCallback) onDoneCallback();
        return;
    }
    if (onDoneCallback) op->completed.Subscribe(std::move(onDoneCallback));
}

}  // namespace Korvane
