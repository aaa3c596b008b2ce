/*
 * Shows a playing replay: sets its pace, places the camera and builds a control bar.
 * FramesThisTick turns real time into a number of recorded frames through the clock. Update and
 * LateUpdate handle the keys, the view and the end of the replay, and IdleFrame does the same work
 * in a single call. Keys and bar buttons change the same clock and camera, and RefreshBar then
 * repaints the bar from them. Watch creates the object that carries both the player and the
 * viewer; Back ends the watch and destroys it, or quits the application when no watch is on.
 */
#include "game/replay/replay_viewer.h"

#include <utility>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/gameplay_controller.h"
#include "game/replay/replay_playback.h"
#include "game/replay/replay_player.h"
#include "game/shared/replay_channel.h"
#include "game/ui/ui_theme.h"
#include "game/vehicle/car_controller.h"

namespace Korvane {

// Turns the orbit camera with a drag anywhere off the bar; it also keeps touches off the race's own
// controls, which a replay does not listen to.
class ReplayDragArea final : public Engine::Behaviour, public Engine::IDragHandler {
    ENGINE_COMPONENT(ReplayDragArea)
public:
    void OnDrag(Engine::PointerEventData& data) override {
        if (auto* viewer = ReplayViewer::Instance(); viewer && viewer->Camera() == ReplayCamera::Orbit)
            viewer->Orbit().Drag(data.canvasDelta);
    }
};

namespace {

constexpr int kSortingOrder = 40;
constexpr float kButtonHeight = 72;

// Matched by position with ReplayClock::kSpeeds, whose size drives the loop in BuildBar: a speed
// added there needs a label here, or the index runs past the array.
const char* SpeedLabel(int index) {
    static const char* labels[] = {"0.25x", "0.5x", "1x", "2x", "4x"};
    return labels[index];
}

void Select(Engine::Button* button, bool selected) {
    if (!button) return;
    if (auto* image = button->GetComponent<Engine::Image>()) image->color = selected ? UiTheme::kAccent : UiTheme::kSurface;
}

CarController* PlayerCar() {
    auto* race = GameplayController::Instance();
    return race ? race->CurrentCar() : nullptr;
}

}  // namespace

int ReplayViewer::FramesThisTick(double realDt) {
    ReplayViewer* viewer = Instance();
    // Until its race is loaded a watched replay lets the game run its frames (the loader's among them).
    if (!viewer || ReplayChannel::CurrentMode() != ReplayChannel::Mode::Playing) return 1;
    // Recorded frames carry their own steps, so the clock is given a way to look at those ahead
    // instead of assuming a fixed length.
    return viewer->clock.FramesFor(realDt, [](size_t ahead) { return ReplayChannel::StepAhead(ahead); });
}

void ReplayViewer::IdleFrame(double /*realDt*/) {
    if (ReplayViewer* viewer = Instance()) {
        viewer->HandleKeys();
        viewer->PlaceView();
        viewer->BackAtEnd();
    }
}

// Leaves a --replay run alone, as Back would quit the application there.
void ReplayViewer::BackAtEnd() {
    // Once the last recorded frame has run whole, its figures taken by the race recorder's LateUpdate.
    if (ReplayPlayback::Watching() && ReplayPlayback::Finished()) Back();
}

void ReplayViewer::Start() {
    instance = this;
    BuildBar();
    RefreshBar();
}

// The view override belongs to the renderer and the bar is a root object of its own, so neither
// would go away with this component by itself.
void ReplayViewer::OnDestroy() {
    Engine::Renderer::SetViewOverride(std::nullopt);
    if (auto* go = bar.Get()) Engine::Object::Destroy(go);
}

void ReplayViewer::Update() { HandleKeys(); }

void ReplayViewer::LateUpdate() {
    PlaceView();
    BackAtEnd();
}

// Trackside keeps its place between frames and has to move with the world; the orbit view is
// worked out from the car's position at each placing.
void ReplayViewer::OnOriginShifted(Engine::Vector3 delta) { trackside.Shift(delta); }

void ReplayViewer::SetCamera(ReplayCamera value) {
    camera = value;
    // Drops the old trackside spot, which the car may have left far behind while another camera
    // was on.
    trackside.Forget();
    RefreshBar();
    PlaceView();
}

void ReplayViewer::NextCamera() {
    // From the last camera, Count - 1, the sum is Count and the remainder 0, which is the first
    // again. Count must stay the last enumerator.
    SetCamera(static_cast<ReplayCamera>((static_cast<int>(camera) + 1) % static_cast<int>(ReplayCamera::Count)));
}

void ReplayViewer::HandleKeys() {
    using Engine::Input;
    using Engine::KeyCode;
    const bool playing = ReplayChannel::CurrentMode() == ReplayChannel::Mode::Playing;
    // The bar outlives scene loads, so it is hidden here while no replay is playing.
    if (auto* go = bar.Get()) go->SetActive(playing);
    // Not while the loader brings the race in: that load would run on into a second one.
    if (playing && ReplayPlayback::Watching() && Input::GetKeyDown(KeyCode::Escape)) {
        Back();
        // Back has asked for this object's destruction, so the other keys are skipped.
        return;
    }
    if (Input::GetKeyDown(KeyCode::Space)) clock.TogglePause();
    if (Input::GetKeyDown(KeyCode::Plus)) clock.Faster();
    if (Input::GetKeyDown(KeyCode::Minus)) clock.Slower();
    if (Input::GetKeyDown(KeyCode::C)) NextCamera();
    // C is absent because SetCamera refreshes the bar itself.
    if (Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::Plus) || Input::GetKeyDown(KeyCode::Minus)) RefreshBar();
}

void ReplayViewer::PlaceView() {
    CarController* car = PlayerCar();
    // Chase is the race's own camera and needs no override; without a car there is nothing to
    // follow, so the override is cleared too.
    if (camera == ReplayCamera::Chase || !car) {
        Engine::Renderer::SetViewOverride(std::nullopt);
        return;
    }
    const Engine::Transform* t = car->transform();
    Engine::Renderer::SetViewOverride(camera == ReplayCamera::Orbit ? orbit.Around(t->position(), t->eulerAngles().y)
                                                                    : trackside.Follow(t->position(), t->forward()));
}

void ReplayViewer::BuildBar() {
    Engine::Scene* scene = gameObject()->scene();
    Engine::GameObject* root = UiTheme::MakeCanvas(*scene, "ReplayBar", kSortingOrder)->gameObject();
    // Lets the bar outlast the scene it was made in, since the race scene may load after it.
    Engine::GameObject::DontDestroyOnLoad(root);
    bar = root;

    Engine::GameObject* drag = UiTheme::UiObject(*scene, "DragArea", root);
    drag->GetComponent<Engine::RectTransform>()->Stretch();
    drag->AddComponent<Engine::Image>()->color = {0, 0, 0, 0};
    drag->AddComponent<ReplayDragArea>();

    Engine::GameObject* panel = UiTheme::UiObject(*scene, "Bar", root);
    auto* panelRect = panel->GetComponent<Engine::RectTransform>();
    UiTheme::AddPanel(panel);

    Engine::GameObject* tag = UiTheme::UiObject(*scene, "Tag", panel);
    tag->GetComponent<Engine::RectTransform>()->AnchorAt({0, 0.5f}, {32, 0}, {170, 60});
    UiTheme::AddLabel(tag, "REPLAY", UiTheme::kCaptionSize + 4, true, UiTheme::kAccent, Engine::TextAnchor::MiddleLeft);

    // The button callbacks hold this reference instead of a bare this, and test it, because the
    // bar could outlive the viewer.
    const Engine::Ref<ReplayViewer> self(this);
    // Running left edge of the next control. Pause sits at 200, the first speed at 200 + 72 + 28 =
    // 300 and the second at 300 + 118 + 10 = 428; the left pivots set below make x an edge and not
    // a centre.
    float x = 200;
    pauseButton = UiTheme::MakeButton(*scene, panel, "PauseButton", "", UiTheme::ButtonStyle::Round, {0, 0.5f}, {x, 0},
                                      {kButtonHeight, kButtonHeight}, Icon::Pause);
    pauseButton->GetComponent<Engine::RectTransform>()->pivot = {0, 0.5f};
    Select(pauseButton.Get(), false);
    pauseButton->onClick.Subscribe([self] {
        if (auto* v = self.Get()) {
            v->clock.TogglePause();
            v->RefreshBar();
        }
    });
    x += kButtonHeight + 28;

    for (int i = 0; i < static_cast<int>(ReplayClock::kSpeeds.size()); ++i) {
        const float w = 118;
        Engine::Button* b = UiTheme::MakeButton(*scene, panel, std::string("Speed") + std::to_string(i), SpeedLabel(i),
                                                UiTheme::ButtonStyle::Secondary, {0, 0.5f}, {x, 0}, {w, kButtonHeight});
        b->GetComponent<Engine::RectTransform>()->pivot = {0, 0.5f};
        b->onClick.Subscribe([self, i] {
            if (auto* v = self.Get()) {
                v->clock.SetSpeedIndex(i);
                v->RefreshBar();
            }
        });
        speedButtons.emplace_back(b);
        x += w + 10;
    }
    x += 36;
    for (int i = 0; i < static_cast<int>(ReplayCamera::Count); ++i) {
        const float w = 196;
        const auto which = static_cast<ReplayCamera>(i);
        Engine::Button* b = UiTheme::MakeButton(*scene, panel, ReplayCameraName(which), ReplayCameraName(which),
                                                UiTheme::ButtonStyle::Secondary, {0, 0.5f}, {x, 0}, {w, kButtonHeight});
        b->GetComponent<Engine::RectTransform>()->pivot = {0, 0.5f};
        b->onClick.Subscribe([self, which] {
            if (auto* v = self.Get()) v->SetCamera(which);
        });
        cameraButtons.emplace_back(b);
        x += w + 10;
    }
    x += 26;
    Engine::Button* back = UiTheme::MakeButton(*scene, panel, "Back", "Back", UiTheme::ButtonStyle::Primary, {0, 0.5f}, {x, 0},
                                               {170, kButtonHeight}, Icon::ArrowLeft);
    back->GetComponent<Engine::RectTransform>()->pivot = {0, 0.5f};
    back->onClick.Subscribe([self] {
        if (auto* v = self.Get()) v->Back();
    });
    x += 170;
    // The width follows from x, so a control added above widens the panel with it.
    panelRect->AnchorAt({0.5f, 1}, {0, -220}, {x + 22, 104});
}

// Repaints from the clock and the camera, so code that changes either must call it afterwards.
void ReplayViewer::RefreshBar() {
    if (auto* pause = pauseButton.Get())
        if (auto* icon = pause->transform()->Find("Icon"))
            if (auto* image = icon->gameObject()->GetComponent<Engine::Image>())
                image->sprite = UiTheme::IconSprite(clock.Paused() ? Icon::Play : Icon::Pause);
    for (size_t i = 0; i < speedButtons.size(); ++i) Select(speedButtons[i].Get(), static_cast<int>(i) == clock.SpeedIndex());
    for (size_t i = 0; i < cameraButtons.size(); ++i) Select(cameraButtons[i].Get(), static_cast<int>(i) == static_cast<int>(camera));
}

bool ReplayViewer::Watch(const std::string& path, std::string& error) {
    if (ReplayPlayback::Watching()) {
        error = "a replay is already playing";
        return false;
    }
    Engine::Ref<Engine::GameObject> watch;
    // The callback captures a local by reference, so it has to run before this call returns.
    const bool started = ReplayPlayback::Watch(path, error, [&watch] {
        watch = Engine::GameObject::Create("Replay Watch");
        Engine::GameObject::DontDestroyOnLoad(watch.Get());
        watch->AddComponent<ReplayPlayer>();
        watch->AddComponent<ReplayViewer>();
    });
    // A failure can come after the callback ran, and the object it made would otherwise survive
    // scene loads.
    if (!started)
        if (auto* go = watch.Get()) Engine::Object::Destroy(go);
    return started;
}

bool ReplayViewer::Watching() { return ReplayPlayback::Watching(); }

void ReplayViewer::Back() {
    if (!ReplayPlayback::Watching()) {
        // A playback run of its own (--replay) has nowhere to go back to.
        Engine::Application::Quit();
        return;
    }
    // The watch is ended before the object goes; its destruction also takes the ReplayPlayer,
    // which clears the press handler.
    ReplayPlayback::EndWatch();
    Engine::Object::Destroy(gameObject());
}

}  // namespace Korvane
