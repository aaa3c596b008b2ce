// The car's skid effects and its 0-100 km/h timing.
#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/wheel_controller.h"

namespace Korvane {

namespace {
constexpr float kRotationSkidAngle = 7.0f;  // degrees of heading
constexpr float kHundredKmh = 27.77f;       // m/s
// Indices into the car's wheel list; SpinWheels steers the two entries before these.
constexpr int kRearLeft = 2;
constexpr int kRearRight = 3;
}  // namespace

// Runs in each racing step. Releasing the brake stops a wheel's effects only when neither a
// rotation skid nor a timed skid is running, because all three share the same wheels.
void CarController::CheckGripSkid() {
    for (const auto& ref : wheels) {
        WheelController* wheel = ref.Get();
        if (!wheel) continue;
        if (brakeInput > 0.0f && currentSpeed > 0.0f && !isDead) {
            wheel->EmitTyreSmoke();
            // One wheel sounds at a time.
            if (!AnySkidSoundPlaying() && currentSpeed > 0.0f) wheel->PlayAudio();
        } else if (wheel->IsPlayingEffects() && !isPlayingRotationSkid && !_skidRoutine) {
            StopEffects(wheel);
        }
    }
}

// A skid needs more than two thirds of top speed and more than 7 degrees of heading: with a top
// speed of 240, above 160. The flag makes the effects start once on entry and stop once on exit,
// not on every call.
void CarController::CheckRotationSkid() {
    const bool fast = CurrentSpeed() > topSpeed * 2.0f / 3.0f;
    const int side = !fast ? -1 : currentYAngle > kRotationSkidAngle ? kRearLeft : currentYAngle < -kRotationSkidAngle ? kRearRight : -1;
    if (side < 0) {
        if (isPlayingRotationSkid) {
            isPlayingRotationSkid = false;
            StopAllWheelEffects();
        }
        return;
    }
    if (isPlayingRotationSkid) return;
    // Set before the wheel lookup, so a car with too few wheels still counts as skidding and is
    // not looked up again on each call.
    isPlayingRotationSkid = true;
    if (side >= static_cast<int>(wheels.size())) return;
    if (WheelController* wheel = wheels[static_cast<size_t>(side)].Get()) {
        if (currentSpeed > 0.0f) wheel->PlayAudio();
        wheel->EmitTyreSmoke();
    }
}

void CarController::CheckZeroTo100() {
    // A start of -1 means no run is being timed. Resetting it after the event gives one report per
    // run: a start at 12 s and a crossing at 17.5 s reports 5.5.
    if (zeroToSixtyStart == -1.0f || currentSpeed <= kHundredKmh) return;
    const float seconds = Engine::Time::time() - zeroToSixtyStart;
    lastZeroTo100Seconds = seconds;
    OnZeroTo100.Raise(seconds);
    zeroToSixtyStart = -1.0f;
}

void CarController::DrawSkid(float duration) {
    if (_skidRoutine) StopCoroutine(_skidRoutine);
    // The nonzero placeholder marks the skid as running before the id is known. If the routine
    // ends inside StartCoroutine it writes 0, and the check below then keeps the finished id from
    // being stored.
    _skidRoutine = -1;
    const int id = StartCoroutine(SkidRoutine(duration));
    if (_skidRoutine == -1) _skidRoutine = id;
}

Engine::Coroutine CarController::SkidRoutine(float duration) {
    float remaining = duration;
    while (remaining > 0.0f) {
        // Time is taken off before the effects, so 1 s at 0.25 s frames gives four passes.
        remaining -= Engine::Time::deltaTime();
        for (const auto& ref : wheels) {
            WheelController* wheel = ref.Get();
            if (!wheel) continue;
            wheel->EmitTyreSmoke();
            if (!AnySkidSoundPlaying() && currentSpeed > 0.0f) wheel->PlayAudio();
        }
        co_await Engine::WaitForNextFrame();
    }
    // A rotation skid still in progress keeps its effects; CheckRotationSkid stops them when it
    // ends.
    if (!isPlayingRotationSkid)
        for (const auto& ref : wheels)
            if (WheelController* wheel = ref.Get(); wheel && wheel->IsPlayingEffects()) StopEffects(wheel);
    _skidRoutine = 0;
}

void CarController::StopAllWheelEffects(bool includingParticles) {
    for (const auto& ref : wheels) {
        WheelController* wheel = ref.Get();
        // With particles included, wheels that are no longer playing are handled too.
        if (wheel && (includingParticles || wheel->IsPlayingEffects())) StopEffects(wheel, includingParticles);
    }
}

void CarController::StopEffects(WheelController* wheel, bool includingParticles) {
    if (!wheel) return;
    wheel->StopAudio();
    wheel->EndSkidTrail();
    if (includingParticles && wheel->skidParticles) {
        wheel->skidParticles->Stop();
        wheel->skidParticles->Clear();
    }
}

bool CarController::AnySkidSoundPlaying() const {
    for (const auto& wheel : wheels)
        if (wheel && wheel->PlayingAudio()) return true;
    return false;
}

}  // namespace Korvane
