/*
 * Turns the strengths set from outside into the virtual camera's lens, noise and offset each
 * frame. Initialize has to run first: until it has found the camera, Update returns at once.
 * Upshifts and a missed start arrive through event subscriptions and set amounts or start a
 * coroutine. While a timed shake runs Update stands aside, so the coroutine's noise holds until it
 * clears the shared flag.
 */
#include "game/cameras/screen_camera_effects.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "game/shared/race_state.h"
#include "game/profile/user_data.h"
#include "game/vehicle/car_controller.h"

namespace Korvane {

void ScreenCameraEffects::Awake() {
    instance = this;
    // A missed start shakes the screen.
    startSubscription = CarController::OnStartJudged.Listen([this](bool perfect) {
        if (!perfect && Instance() == this) StartShaking(2.0f);
    });
}

// A throw from the steps ends here as a logged error; whatever was set before it stays set.
void ScreenCameraEffects::Initialize(Engine::Transform* newTarget) {
    try {
        InitializeSteps(newTarget);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("Camera init failed with error: ") + e.what());
    }
}

void ScreenCameraEffects::InitializeSteps(Engine::Transform* newTarget) {
    if (!newTarget) throw std::runtime_error("screen effects were given no car");
    target = newTarget;
    targetCarController = newTarget->GetComponent<CarController>();

    virtualCamera = GetComponent<Engine::VirtualCamera>();
    if (!virtualCamera) throw std::runtime_error("screen effects sit on an object without a virtual camera");
    // Read before any warp is applied: a second call mid-race would take the widened view as the
    // base.
    baseFOV = virtualCamera->lens.fieldOfView;

    virtualCamera->follow = newTarget;
    virtualCamera->lookAt = nullptr;

    if (auto* main = Engine::Camera::main())
        if (auto* layer = main->GetComponent<Engine::PostProcessLayer>()) layer->SetEnabled(UserData::PostProcessingOn());

    if (RaceState::Active() && !UserData::AutoChangeGears()) {
        if (CarController* car = RaceState::CurrentCar()) {
            gearUpSubscription = car->OnGearUp.Listen(
                [this](int gear, float relativeSpeed, float upGearLimit) { OnGearUp(gear, relativeSpeed, upGearLimit); });
        }
    }
}

void ScreenCameraEffects::OnDisable() { gearUpSubscription.Reset(); }

void ScreenCameraEffects::SetNoise(float curveValue) {
    virtualCamera->noise.amplitudeGain = curveValue * maxShake;
    virtualCamera->noise.frequencyGain = curveValue * maxFrequency;
}

void ScreenCameraEffects::Update() {
    Engine::VirtualCamera* vcam = virtualCamera.Get();
    if (!vcam) return;
    if (auto* car = targetCarController.Get(); car && car->IsDead()) return;
    if (_isShakingInProcess) return;
    float dt = Engine::Time::deltaTime();

    if (warpAmount >= 0.0f) {
        targetWarp = warpCurve.Evaluate(Engine::Mathf::Clamp01(warpAmount)) * maxWarp;
        // The view closes a dt-sized share of the gap each frame: 10 degrees short at dt 0.02
        // moves it 0.2 degrees.
        float wanted = baseFOV + targetWarp + warpBoostAmount;
        float difference = wanted - vcam->lens.fieldOfView;
        if (difference != 0.0f) {
            float limit = std::fabs(difference) * dt;
            vcam->lens.fieldOfView += Engine::Mathf::Clamp(difference * dt, -limit, limit);
        }
    } else {
        vcam->lens.fieldOfView = baseFOV;
    }

    // The last step may land just below zero; the next frame sets it back to 0. A full upshift
    // boost of 4 degrees lasts about 1.1 s.
    if (warpBoostAmount > 0.0f) warpBoostAmount -= kWarpBoostDecayPerSecond * dt;
    else warpBoostAmount = 0.0f;

    if (shakeAmount >= 0.0f) SetNoise(shakeAmplitudeCurve.Evaluate(Engine::Mathf::Clamp01(shakeAmount)));
    else SetNoise(0.0f);

    // The pushes go into the camera's effect offset: its follow would overwrite a moved transform. The
    // offset eases towards the push while it lasts and back to none as it wears off.
    Engine::Vector3 push = vcam->effectOffset;
    push.y = Engine::Mathf::Lerp(push.y, -std::max(pushDownEffectAmount, 0.0f), kPushFollowRate * dt);
    push.z = Engine::Mathf::Lerp(push.z, -std::max(pushBackEffectAmount, 0.0f), kPushFollowRate * dt);
    vcam->effectOffset = push;
    // The amount is both the depth of the push and its remaining seconds, so 0.5 lasts half a
    // second.
    if (pushDownEffectAmount > 0.0f) pushDownEffectAmount -= dt;
    if (pushBackEffectAmount > 0.0f) pushBackEffectAmount -= dt;
}

void ScreenCameraEffects::OnGearUp(int gear, float relativeSpeed, float upGearLimit) {
    // Checked again here because the subscription only reflects the setting at the time of
    // Initialize.
    if (UserData::AutoChangeGears()) return;
    if (auto* source = impulseSource.Get())
        if (Engine::Transform* car = target.Get()) source->GenerateImpulse(-car->forward());
    warpBoostAmount = kUpshiftWarpBoost;
    // With a limit of 0.9, shifts from about 0.865 to 0.935 count as perfect.
    if (relativeSpeed >= upGearLimit - kPerfectShiftTolerance && relativeSpeed <= upGearLimit + kPerfectShiftTolerance) {
        float push = gear < 3 ? 0.5f : 0.3f;
        pushDownEffectAmount = push;
        pushBackEffectAmount = push;
    }
}

void ScreenCameraEffects::StartShaking(float duration) { StartCoroutine(Shaking(duration)); }

Engine::Coroutine ScreenCameraEffects::Shaking(float duration) {
    _isShakingInProcess = true;
    // The strength is not clamped here, unlike in Update. With a curve that returns its input and
    // maxShake 0.1, the amplitude is 0.17. Nothing is restored afterwards, as the next running
    // Update sets the noise anew.
    if (virtualCamera) SetNoise(shakeAmplitudeCurve.Evaluate(kTimedShakeStrength));
    co_await Engine::WaitForSeconds(duration);
    _isShakingInProcess = false;
}

}  // namespace Korvane
