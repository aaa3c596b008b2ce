/*
 * Fades a full-screen cover in and out around scene loads. LoadingScreenController listens for the
 * start and end of Single loads and drives the LoadingScreen it refers to; its static ShowScreen
 * can also hold the cover up for a set time, which Update counts down. Both routes end in
 * LoadingScreen::Show(bool, callback), which replaces the running fade and switches the object off
 * once a fade-out is done. BuildLoadingScreen assembles the object, inactive and transparent, for
 * the first Show to wake.
 */
#include "game/flow/loading_screen.h"

#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/flow/loading_controller.h"
#include "game/flow/title_backdrop.h"
#include "game/ui/ui_theme.h"

namespace Korvane {

void LoadingScreen::Init() {
    canvas = Engine::Ref<Engine::Canvas>(GetComponent<Engine::Canvas>());
    canvasGroup = Engine::Ref<Engine::CanvasGroup>(GetComponent<Engine::CanvasGroup>());
}

float LoadingScreen::Alpha() const { return canvasGroup ? canvasGroup->alpha : 0.0f; }

void LoadingScreen::Show() { Show(true, {}); }
void LoadingScreen::Hide() { Show(false, {}); }

void LoadingScreen::Show(bool show, std::function<void()> callback) {
    // Fetches the references here if Awake has not filled them yet, since the screen is built
    // inactive.
    if (!canvasGroup) Init();
    // The old fade must go first: a hide still running would otherwise reach its completion and
    // switch the object off under a new show.
    fade.Kill();
    if (show) gameObject()->SetActive(true);
    // The cover catches every touch while it is up, so nothing under it is pressed mid-load.
    if (canvasGroup) canvasGroup->blocksRaycasts = show;
    // Without a group there is nothing to fade, so the object switches at once and the callback
    // still runs; a caller waiting on it is not left hanging.
    auto* group = canvasGroup.Get();
    if (!group) {
        if (!show) gameObject()->SetActive(false);
        if (callback) callback();
        return;
    }
    fade = Engine::UiTweens::Fade(group, show ? 1.0f : 0.0f, kFadeSeconds)
               .SetUpdate(true)
               .SetEase(Engine::Ease::Linear)
               .OnComplete([this, show, callback = std::move(callback)] {
                   // Switched off only after the fade-out, and before the callback, which
                   // therefore finds the cover already gone.
                   if (!show) gameObject()->SetActive(false);
                   if (callback) callback();
               });
}

void LoadingScreen::Update() {
    // Runs on unscaled time, so the spinner keeps turning while the game is frozen. At 300 degrees
    // a second a turn takes 1.2 s; at 2 s the angle is 600, which fmod brings to 240.
    if (auto* rt = spinner.Get())
        rt->transform()->SetLocalEulerAngles({0.0f, 0.0f, -std::fmod(Engine::Time::unscaledTime() * 300.0f, 360.0f)});
}

void LoadingScreenController::Awake() {
    instance = this;
    isShowing = false;
    showingDuration = 0.0f;
}

void LoadingScreenController::OnEnable() {
    startSubscription = LoadingController::OnStartLoadingScene.Listen([this](int, Engine::LoadSceneMode mode) {
        // Additive loads leave the cover alone, as the scene underneath stays in view.
        if (mode == Engine::LoadSceneMode::Single && loadingScreen) loadingScreen->Show();
    });
    endSubscription = LoadingController::OnEndLoadingScene.Listen([this](int, Engine::LoadSceneMode mode) {
        // A timed showing outlasts the load: after ShowScreen(2), a load ending at 1.2 s finds
        // about 0.8 s left and does not hide the cover; Update does so when the time runs out.
        if (mode == Engine::LoadSceneMode::Single && showingDuration <= 0.0f && loadingScreen) loadingScreen->Hide();
    });
}

void LoadingScreenController::OnDisable() {
    // The handlers capture this, so they must not stay subscribed once the component is disabled.
    startSubscription.Reset();
    endSubscription.Reset();
}

void LoadingScreenController::ShowScreen(float duration) {
    LoadingScreenController* controller = Instance();
    // Without a controller nothing is recorded, so IsShowing keeps its earlier value.
    if (!controller) return;
    showingDuration = duration;
    if (controller->loadingScreen) controller->loadingScreen->Show();
    isShowing = true;
}

void LoadingScreenController::HideScreen() {
    isShowing = false;
    showingDuration = 0.0f;
    if (LoadingScreenController* controller = Instance(); controller && controller->loadingScreen) controller->loadingScreen->Hide();
}

void LoadingScreenController::Update() {
    if (!isShowing) return;
    showingDuration -= Engine::Time::deltaTime();
    if (showingDuration <= 0.0f) HideScreen();
}

LoadingScreen* BuildLoadingScreen(Engine::Scene& scene) {
    // Above the HUD, the results and the pause screen.
    Engine::Canvas* canvas = UiTheme::MakeCanvas(scene, "LoadingScreen", 1000);
    Engine::GameObject* root = canvas->gameObject();
    auto* group = root->AddComponent<Engine::CanvasGroup>();
    group->alpha = 0.0f;
    group->blocksRaycasts = false;
    BuildTitleBackdrop(scene, root);

    Engine::GameObject* spin = UiTheme::UiObject(scene, "Spinner", root);
    auto* rt = spin->GetComponent<Engine::RectTransform>();
    rt->AnchorAt({0.5f, 0.0f}, {0.0f, 212.0f}, {84.0f, 84.0f});
    // Turns about its own centre.
    rt->pivot = {0.5f, 0.5f};
    auto* track = spin->AddComponent<Engine::Image>();
    track->sprite = UiTheme::Ring();
    track->color = Engine::Color{1.0f, 1.0f, 1.0f, 0.18f};
    // A child of the spinner, so turning the spinner carries the arc round; its fill of 0.28
    // covers about 101 degrees of the ring.
    Engine::GameObject* arc = UiTheme::UiObject(scene, "Arc", spin);
    arc->GetComponent<Engine::RectTransform>()->Stretch();
    auto* arcImage = arc->AddComponent<Engine::Image>();
    arcImage->sprite = UiTheme::Ring();
    arcImage->type = Engine::ImageType::Filled;
    arcImage->fillMethod = Engine::FillMethod::Radial360;
    arcImage->fillOrigin = 2;
    arcImage->fillAmount = 0.28f;
    arcImage->color = UiTheme::kAccent;

    Engine::GameObject* caption = UiTheme::UiObject(scene, "Caption", root);
    caption->GetComponent<Engine::RectTransform>()->AnchorAt({0.5f, 0.0f}, {0.0f, 110.0f}, {600.0f, 50.0f});
    UiTheme::AddLabel(caption, "Loading", UiTheme::kCaptionSize, false, UiTheme::kSecondary);

    // Added after the canvas and its group, which Init looks up on the same object.
    auto* screen = root->AddComponent<LoadingScreen>();
    screen->spinner = Engine::Ref<Engine::RectTransform>(rt);
    root->SetActive(false);
    return screen;
}

}  // namespace Korvane
