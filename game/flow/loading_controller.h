// Every scene change of the game: a short real-time delay, the empty Dummy scene to let the old scene go,
// then the new scene held for at least MinLoadTime, with events the loading cover follows. Without a live
// loader object a load goes straight to the scene manager.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "game/shared/game_types.h"

namespace Korvane {

class LoadingController final : public Engine::Behaviour {
    ENGINE_COMPONENT(LoadingController)
public:
    using Mode = Engine::LoadSceneMode;
    using Done = std::function<void()>;

    // Seconds of real time a scene load lasts at least.
    static constexpr float MinLoadTime = 1.0f;
    // Real time the Dummy scene stays before the new scene loads, for the old scene's memory to go.
    static constexpr float kClearPause = 2.0f;

    static inline Engine::Event<int, Mode> OnStartLoadingScene;
    static inline Engine::Event<float> OnLoadingProgressChanged;
    static inline Engine::Event<int, Mode> OnEndLoadingScene;

    static int CurrentLoadingSceneIndex() { return currentLoadingSceneIndex; }
    static LoadingController* Instance() { return instance.Get(); }

    static void Load(ScenesId sceneId, Mode mode = Mode::Single, float startDelay = 0.5f, Done onDoneCallback = {},
                     float endDelay = 0.0f);
    static void Load(int sceneIndex, Mode mode = Mode::Single, float startDelay = 1.0f, Done onDoneCallback = {},
                     float endDelay = 0.0f);
    // The completion action runs even when the unload cannot start.
    static void UnloadScene(int sceneIndex, Done onDoneCallback);

    // The loader kept for the run, with its cover; made once.
    static LoadingController* CreatePersistent();

    void Awake() override;

private:
    Engine::Coroutine LoadRoutine(int sceneIndex, Mode mode, float startDelay, Done onDone, float endDelay);
    Engine::Coroutine LoadingRoutine(Mode mode, Done onDone, float endDelay);

    static inline Engine::Ref<LoadingController> instance;
    static inline int currentLoadingSceneIndex = -1;
    static inline std::shared_ptr<Engine::AsyncOperation> loadProcess;
    static inline int loadingRoutine = -1;
};

}  // namespace Korvane
