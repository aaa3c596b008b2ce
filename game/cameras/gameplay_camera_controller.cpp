/*
 * Drives the race camera from the car's speed and inertia and runs the countdown. Initialize binds
 * the car and its events; until then Update and LateUpdate find no car and return. LateUpdate
 * smooths the inertia, places the container and passes its swing to the virtual camera, while
 * Update turns speed and the same inertia into shake and warp. A crash releases the follow target
 * and lets the view drift until the respawn event restores it. The countdown is a chain of tweens
 * that ends by setting the game state to Playing.
 */
#include "game/cameras/gameplay_camera_controller.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "game/cameras/screen_camera_effects.h"
#include "game/flow/gameplay_controller.h"
#include "game/flow/static_data.h"
#include "game/profile/user_data.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_stats.h"
#include "game/vehicle/sound_effects.h"

namespace Korvane {
namespace {

struct CountdownStep {
    const char* text;
    // The timer object turns to these angles; nothing reads them, the tween is only a clock.
    Engine::Vector3 timerAngles;
};

// Each entry lasts secondCost seconds, so the countdown takes 4 seconds at 1 per step and 2 at
// 0.5.
constexpr std::array<CountdownStep, 4> kCountdown{{
    {"4", {-15.77f, 177.31f, 0.0f}},
    {"3", {-15.77f, 177.31f, 0.0f}},
    {"2", {-14.0f, 90.0f, 0.0f}},
    {"1", {5.0f, 0.0f, 0.0f}},
}};

// Far enough to see the road ahead, never beyond what the fog lets through by much.
constexpr float kMaxFarClip = 380.0f;
constexpr float kFarClipPerFogEnd = 1.8f;

}  // namespace

void GameplayCameraController::Awake() { instance = this; }

// A failed step is logged and the rest are skipped, but what was already bound stays bound. Other
// methods therefore check their references themselves.
void GameplayCameraController::Initialize() {
    try {
        InitializeSteps();
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("Camera init failed with error: ") + e.what());
    }
}

void GameplayCameraController::InitializeSteps() {
    // Makes baseDistance a true length: the default vector is about 1.097 long, which would put
    // the container 6.58 away instead of 6.
    angleVector = angleVector.Normalized();

    gameplayController = GameplayController::Instance();
    if (!gameplayController) throw std::runtime_error("no race controller in the scene");
    respawnToken = gameplayController->OnCarRespawn.Subscribe([this] { OnCarRespawn(); });

    containerTransform = transform()->parent();
    targetCar = gameplayController->CurrentCar();
    if (!targetCar) throw std::runtime_error("the race controller has no car");
    crashToken = targetCar->OnCrash.Subscribe([this] { OnCrash(); });
    targetTransform = targetCar->transform();
    targetCamera = GetComponent<Engine::Camera>();

    if (auto* layer = GetComponent<Engine::PostProcessLayer>()) layer->SetEnabled(UserData::PostProcessingOn());

    // Has to follow the binding of the car and the container, since it reads both.
    SetFirstPerson(false);

    if (const auto& setup = StaticData::RoadSetup()) {
        if (!virtualCamera) throw std::runtime_error("the rig has no virtual camera");
        // A fog end of 100 gives a far plane of 180; one of 300 would give 540 and is held at 380.
        virtualCamera->lens.farClipPlane = std::min(kMaxFarClip, kFarClipPerFogEnd * setup->FogEnd());
    }
}

void GameplayCameraController::SetFirstPerson(bool value) {
    firstPerson = value;
    CarController* car = targetCar.Get();
    if (!car) return;
    if (auto* vcam = virtualCamera.Get()) vcam->body.followOffset = value ? car->FirstPersonOffset : car->DefaultCameraOffset;
    // In first person the container hangs on the car's body and moves with it; otherwise it has no
    // parent.
    if (Engine::Transform* container = containerTransform.Get()) container->SetParent(value ? car->BodyModel() : nullptr);
}

void GameplayCameraController::Update() {
    CarController* car = targetCar.Get();
    if (!car || car->CarState() != CarState::Racing) return;
    // With no inertia, a speed of 230 gives 0.5 here and a strength of 1 below; 115 gives half of
    // that.
    effectsAmount = car->CurrentSpeed() / 230.0f * 0.5f - currentInertia;
    if (auto* effects = ScreenCameraEffects::Instance()) {
        float strength = std::fabs(2.0f * effectsAmount);
        effects->SetShakeAmount(strength);
        effects->SetWarpAmount(strength);
    }
}

void GameplayCameraController::LateUpdate() {
    CarController* car = targetCar.Get();
    Engine::Transform* target = targetTransform.Get();
    if (!car || !target) return;

    // Goes a sixth of the way towards three times the car's inertia on each call: from 0 with a
    // car inertia of 1 it becomes 0.5, then about 0.92, and settles at 3.
    currentInertia += (3.0f * car->CurrentInertia() - currentInertia) / 6.0f;
    // Frozen at death, so the drift keeps the speed from before the crash: 200 is stored as 90 and
    // drifts at 63 units per second along world Z.
    if (!car->IsDead()) lastSpeed = std::min(0.45f * car->CurrentSpeed(), 200.0f);

    float toFrontWheels = car->Stats() ? car->Stats()->distanceToFrontWheels : 0.0f;
    Engine::Vector3 front = target->position() + target->forward() * toFrontWheels;

    if (car->IsDead()) {
        if (auto* vcam = virtualCamera.Get())
            vcam->transform()->Translate(Engine::Vector3::forward() * (Engine::Time::deltaTime() * lastSpeed * 0.7f),
                                         Engine::Space::World);
        return;
    }
    // Where the container would stand without inertia. An inertia of 0.6 moves the front point 0.6
    // along Z and shortens the distance from 6 to 5.8; the difference from rest becomes the rig
    // offset.
    const Engine::Vector3 rest = front + angleVector * baseDistance;
    const Engine::Vector3 placed = Engine::Vector3{front.x, front.y, front.z + currentInertia} +
                                   angleVector * (baseDistance - currentInertia / 3.0f);
    Engine::Transform* container = containerTransform.Get();
    if (container) container->SetPosition(placed);
    // The brain puts the main camera where the virtual camera is, over the container's placement: the
    // virtual camera carries the container's swing from its rest place instead.
    if (auto* vcam = virtualCamera.Get()) vcam->rigOffset = (container ? container->position() : placed) - rest;
}

void GameplayCameraController::OnCrash() {
    if (auto* vcam = virtualCamera.Get()) vcam->follow = nullptr;
}

void GameplayCameraController::OnCarRespawn() {
    if (auto* vcam = virtualCamera.Get()) {
        vcam->SetEnabled(true);
        vcam->follow = targetTransform;
    }
}

void GameplayCameraController::OnDisable() {
    // Clearing each token keeps a second disable from unsubscribing twice, and the publisher is
    // checked because it may already be gone.
    if (respawnToken) {
        if (auto* controller = gameplayController.Get()) controller->OnCarRespawn.Unsubscribe(*respawnToken);
        respawnToken.reset();
    }
    if (crashToken) {
        if (auto* car = targetCar.Get()) car->OnCrash.Unsubscribe(*crashToken);
        crashToken.reset();
    }
}

void GameplayCameraController::Detach() { Engine::Object::Destroy(gameObject()); }

void GameplayCameraController::StartIntroCinematic(float secondCost) {
    Engine::GameObject* timer = Engine::GameObject::Create("dummyTransfor");
    RunCountdownStep(timer->transform(), secondCost, 0);
}

void GameplayCameraController::RunCountdownStep(Engine::Ref<Engine::Transform> timer, float secondCost, int step) {
    if (!timer) return;
    const CountdownStep& current = kCountdown[static_cast<size_t>(step)];
    ShowCountdown(current.text);
    if (auto* sounds = SoundEffects::Instance()) sounds->Play("Tick");
    // The rig can be destroyed in mid-countdown, by Detach for one, so the callback holds a
    // checked reference, and the chain ends there if it is empty.
    Engine::Ref<GameplayCameraController> self = this;
    Engine::Tweens::Rotate(timer.Get(), current.timerAngles, secondCost).OnComplete([self, timer, secondCost, step] {
        if (!self) return;
        if (step + 1 < static_cast<int>(kCountdown.size()))
            self->RunCountdownStep(timer, secondCost, step + 1);
        else
            self->EndCountdown();
    });
}

void GameplayCameraController::ShowCountdown(const std::string& text) {
    countdownLabel = text;
    if (auto* label = countdownText.Get()) label->SetActive(true);
}

void GameplayCameraController::EndCountdown() {
    if (auto* sounds = SoundEffects::Instance()) sounds->Play("Go beep");
    countdownLabel.clear();
    if (auto* label = countdownText.Get()) label->SetActive(false);
    GameplayController* controller = gameplayController ? gameplayController.Get() : GameplayController::Instance();
    // Comes before the event, so listeners run after the state change has been asked for.
    if (controller) controller->SetGameState(GameState::Playing);
    OnCountdownEnded.Raise();
}

}  // namespace Korvane
