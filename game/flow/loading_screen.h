// The full-screen cover over a scene change: the game's title and a turning spinner on the dusk backdrop,
// faded in and out on real time. It lives on the loader's object, so it survives the loads it covers.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace Engine {
class Canvas;
class CanvasGroup;
class RectTransform;
class Scene;
}  // namespace Engine

namespace Korvane {

class LoadingScreen final : public Engine::Behaviour {
    ENGINE_COMPONENT(LoadingScreen)
public:
    static constexpr float kFadeSeconds = 0.8f;

    Engine::Ref<Engine::RectTransform> spinner;

    void Init();
    void Show();
    void Hide();
    // Shows or hides, then runs `callback` when the fade has finished.
    void Show(bool show, std::function<void()> callback);
    // Load progress is not shown.
    void SetProgress(float) {}
    float Alpha() const;

    void Awake() override { Init(); }
    void Update() override;

private:
    Engine::Ref<Engine::Canvas> canvas;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Tween fade;
};

class LoadingScreenController final : public Engine::Behaviour {
    ENGINE_COMPONENT(LoadingScreenController)
public:
    Engine::Ref<LoadingScreen> loadingScreen;

    static LoadingScreenController* Instance() { return instance.Get(); }
    // Shows the cover for `duration` seconds of game time.
    static void ShowScreen(float duration = 0.0f);
    static void HideScreen();
    static bool IsShowing() { return isShowing; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    static inline Engine::Ref<LoadingScreenController> instance;
    static inline float showingDuration = 0.0f;
    static inline bool isShowing = false;
    Engine::Subscription startSubscription;
    Engine::Subscription endSubscription;
};

// The cover, inactive, on a canvas above every screen of the game.
LoadingScreen* BuildLoadingScreen(Engine::Scene& scene);

}  // namespace Korvane
