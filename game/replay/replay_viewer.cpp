#include "game/replay/replay_viewer.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/gameplay_controller.h"
#include "game/replay/build_id.h"
#include "game/replay/replay_store.h"
#include "game/shared/replay_channel.h"
#include "game/ui/ui_theme.h"
#include "game/vehicle/car_controller.h"

extern char** environ;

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
pid_t watcher = -1;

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
    if (!viewer) return 1;
    return viewer->clock.FramesFor(realDt, [](size_t ahead) { return ReplayChannel::StepAhead(ahead); });
}

void ReplayViewer::IdleFrame(double /*realDt*/) {
    if (ReplayViewer* viewer = Instance()) {
        viewer->HandleKeys();
        viewer->PlaceView();
    }
}

void ReplayViewer::Start() {
    instance = this;
    BuildBar();
    RefreshBar();
}

void ReplayViewer::OnDestroy() {
    Engine::Renderer::SetViewOverride(std::nullopt);
    if (auto* go = bar.Get()) Engine::Object::Destroy(go);
}

void ReplayViewer::Update() { HandleKeys(); }

void ReplayViewer::LateUpdate() { PlaceView(); }

void ReplayViewer::OnOriginShifted(Engine::Vector3 delta) { trackside.Shift(delta); }

void ReplayViewer::SetCamera(ReplayCamera value) {
    camera = value;
    trackside.Forget();
    RefreshBar();
    PlaceView();
}

void ReplayViewer::NextCamera() {
    SetCamera(static_cast<ReplayCamera>((static_cast<int>(camera) + 1) % static_cast<int>(ReplayCamera::Count)));
}

void ReplayViewer::HandleKeys() {
    using Engine::Input;
    using Engine::KeyCode;
    if (Input::GetKeyDown(KeyCode::Space)) clock.TogglePause();
    if (Input::GetKeyDown(KeyCode::Plus)) clock.Faster();
    if (Input::GetKeyDown(KeyCode::Minus)) clock.Slower();
    if (Input::GetKeyDown(KeyCode::C)) NextCamera();
    if (Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::Plus) || Input::GetKeyDown(KeyCode::Minus)) RefreshBar();
}

void ReplayViewer::PlaceView() {
    CarController* car = PlayerCar();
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

    const Engine::Ref<ReplayViewer> self(this);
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
    panelRect->AnchorAt({0.5f, 1}, {0, -220}, {x + 22, 104});
}

void ReplayViewer::RefreshBar() {
    if (auto* pause = pauseButton.Get())
        if (auto* icon = pause->transform()->Find("Icon"))
            if (auto* image = icon->gameObject()->GetComponent<Engine::Image>())
                image->sprite = UiTheme::IconSprite(clock.Paused() ? Icon::Play : Icon::Pause);
    for (size_t i = 0; i < speedButtons.size(); ++i) Select(speedButtons[i].Get(), static_cast<int>(i) == clock.SpeedIndex());
    for (size_t i = 0; i < cameraButtons.size(); ++i) Select(cameraButtons[i].Get(), static_cast<int>(i) == static_cast<int>(camera));
}

bool ReplayViewer::Watch(const std::string& path, std::string& error) {
    Replay replay;
    std::string why;
    if (!ReplayStore::Read(path, replay, why)) {
        error = "replay " + path + " cannot be played: " + why;
        return false;
    }
    if (replay.buildId != BuildId()) {
        error = "replay " + path + " was recorded by another build of the game";
        return false;
    }
    if (Watching()) {
        error = "a replay is already playing";
        return false;
    }
    // Arguments go to the program as they are: no shell reads the path.
    std::string program = "/proc/self/exe", flag = "--replay", file = path;
    char* argv[] = {program.data(), flag.data(), file.data(), nullptr};
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (failed != 0) {
        error = std::string("the playback window could not be started: ") + std::strerror(failed);
        return false;
    }
    watcher = pid;
    return true;
}

bool ReplayViewer::Watching() {
    if (watcher < 0) return false;
    int status = 0;
    const pid_t done = waitpid(watcher, &status, WNOHANG);
    if (done == 0) return true;
    watcher = -1;
    return false;
}

}  // namespace Korvane
