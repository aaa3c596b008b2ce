// The race view's sense of speed, on the race virtual camera: field of view widening with speed (warp),
// camera noise growing with speed (shake), a widening kick on manual upshifts, a push on perfect ones,
// and a strong shake held for a while on request. A dead car freezes all of it.
#pragma once

#include "engine/camera/camera.h"
#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/event.h"
#include "engine/core/reset_on_copy.h"
#include "engine/math/animation_curve.h"

namespace Korvane {

class CarController;

// Run-time state of ScreenCameraEffects; a copy starts afresh.
struct ScreenCameraEffectsState {
    float shakeAmount = 0.0f;
    float warpAmount = 0.0f;
    float warpBoostAmount = 0.0f;
    float pushDownEffectAmount = 0.0f;
    float pushBackEffectAmount = 0.0f;
    float baseFOV = 60.0f;
    float targetWarp = 0.0f;
    bool _isShakingInProcess = false;
    Engine::Ref<Engine::VirtualCamera> virtualCamera;
    Engine::Ref<Engine::Transform> target;
    Engine::Ref<CarController> targetCarController;
    Engine::Subscription gearUpSubscription;
    Engine::Subscription startSubscription;
};

class ScreenCameraEffects final : public Engine::Behaviour, private Engine::ResetOnCopy<ScreenCameraEffectsState> {
    ENGINE_COMPONENT(ScreenCameraEffects)
public:
    ScreenCameraEffects() = default;

    static ScreenCameraEffects* Instance() { return instance.Get(); }

    // Speed-driven strengths, normally in [0, 1]; a negative value switches the effect off.
    float ShakeAmount() const { return shakeAmount; }
    void SetShakeAmount(float value) { shakeAmount = value; }
    float WarpAmount() const { return warpAmount; }
    void SetWarpAmount(float value) { warpAmount = value; }
    // Extra field of view in degrees, decaying.
    float WarpBoostAmount() const { return warpBoostAmount; }
    void SetWarpBoostAmount(float value) { warpBoostAmount = value; }
    float PushDownEffectAmount() const { return pushDownEffectAmount; }
    void SetPushDownEffectAmount(float value) { pushDownEffectAmount = value; }
    float PushBackEffectAmount() const { return pushBackEffectAmount; }
    void SetPushBackEffectAmount(float value) { pushBackEffectAmount = value; }

    // Scene-set.
    float maxShake = 0.1f;
    float maxFrequency = 1.5f;
    float maxWarp = 20.0f;  // degrees
    // Strength to factor; the timed shake reads the shake curve at 1.7, beyond the usual [0, 1].
    Engine::AnimationCurve shakeAmplitudeCurve;
    Engine::AnimationCurve warpCurve;
    Engine::Ref<Engine::ImpulseSource> impulseSource;

    float BaseFOV() const { return baseFOV; }
    float TargetWarp() const { return targetWarp; }
    bool IsShakingInProcess() const { return _isShakingInProcess; }

    // Once per race, from the race controller in state Initializing, with the car's transform.
    void Initialize(Engine::Transform* target);
    // A strong shake for `duration` seconds of game time; the other effects hold still meanwhile.
    void StartShaking(float duration = 2.0f);
    // The car's upshift event, with manual gears.
    void OnGearUp(int gear, float relativeSpeed, float upGearLimit);

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // Half width of the perfect-upshift window around the gear's limit.
    static constexpr float kPerfectShiftTolerance = 0.035f;
    static constexpr float kUpshiftWarpBoost = 4.0f;
    static constexpr float kWarpBoostDecayPerSecond = 3.5f;
    static constexpr float kTimedShakeStrength = 1.7f;
    // Fraction per second by which the camera's push offset follows the push amounts.
    static constexpr float kPushFollowRate = 5.0f;

private:
    static inline Engine::Ref<ScreenCameraEffects> instance;

    void InitializeSteps(Engine::Transform* target);
    Engine::Coroutine Shaking(float duration);
    void SetNoise(float curveValue);
};

}  // namespace Korvane
