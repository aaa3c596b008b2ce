// The drive half of the car: pedals and steering into motion, the top-speed hold, gears and revs.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/physics/rigidbody.h"
#include "game/shared/static_data.h"
#include "game/profile/user_data.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_controller_extensions.h"
#include "game/vehicle/car_stats.h"
#include "game/vehicle/drive_curves.h"
#include "game/vehicle/gear_changer.h"
#include "game/vehicle/wheel_controller.h"

namespace Korvane {

namespace {
constexpr float kStartLineAcceleration = 14.0f;
constexpr float kRestSpeed = 0.4f;  // m/s; below it a slowing car stops instead of rolling back
constexpr float kTopGearRevLimit = 0.83f;
constexpr float kStartBoostSeconds = 1.0f;
// How far (m) the car must move off the line of a barrier it slid along before it counts as having left it.
constexpr float kBarrierLeftDistance = 0.05f;

// Unclamped blend written the way the rev shaping was tuned: to × k + (1 − k) × from.
float ULerp(float from, float to, float k) { return to * k + (1.0f - k) * from; }
}  // namespace

int CarController::GearCount() const { return Stats() ? Stats()->gearbox : 1; }

float CarController::GearsDistribution(float x) const { return DriveCurves::GearsDistribution(x); }

void CarController::FixedUpdate() {
    if (!physicsBody) return;
    if (carState == Korvane::CarState::Racing)
        RacingStep();
    else if (carState == Korvane::CarState::Cinematic)
        CinematicStep();
}

float CarController::Throttle() const {
    // A wreck and a blinking car roll on brake and drag alone, whatever pedal or boost was held before.
    if (!isAllowToControll) return 0.0f;
    return speedBoostRoutine ? boostThrottle : accelInput;
}

void CarController::RacingStep() {
    const float throttle = Throttle();
    const bool wasAtRest = currentSpeed <= 0.0f;
    ApplyDrive(throttle, brakeInput);
    ApplyAirDrag();
    Engine::Rigidbody* body = physicsBody.Get();
    // A velocity change larger than the speed would turn the car round, and the speed hold below would
    // swing it forward again at that speed: a slowing car comes to rest instead.
    if (acceleration < 0.0f && (currentSpeed < kRestSpeed || currentSpeed + acceleration <= 0.0f)) {
        acceleration = 0.0f;
        currentSpeed = 0.0f;
        body->SetVelocity(Engine::Vector3::zero());
    } else {
        // The velocity change is applied here rather than queued for the step, so the cap below holds it.
        body->SetVelocity(body->velocity() + transform()->forward() * acceleration);
    }
    CapSpeed();
    // The 0-100 run begins with this step's motion, not with a pedal pressed while revving at the line.
    if (wasAtRest && throttle > 0.0f && currentSpeed > 0.0f)
        zeroToSixtyStart = Engine::Time::time() - Engine::Time::fixedDeltaTime();
    UpdateRevs();
    if (UserData::AutoChangeGears()) AutomaticGears();
    CheckGripSkid();
    CheckZeroTo100();
    SpinWheels();
    ReportProgress();
    previousSpeed = currentSpeed;
}

void CarController::CinematicStep() {
    ApplyDrive(accelInput, brakeInput);
    ApplyAirDrag();
    CapSpeed();
    UpdateRevs();
    previousSpeed = currentSpeed;
}

void CarController::ApplyAirDrag() {
    acceleration -= StaticData::airDrag * std::sqrt(currentSpeed) * Engine::Time::deltaTime();
}

void CarController::CapSpeed() {
    Engine::Rigidbody* body = physicsBody.Get();
    const float speed = Engine::Mathf::Clamp(body->velocity().Magnitude(), 0.0f, topSpeed / 3.6f);
    body->SetVelocity(transform()->forward() * speed);
    currentSpeed = body->velocity().Magnitude();
    currentInertia = previousSpeed - currentSpeed;
}

void CarController::ApplyDrive(float accel, float footbrake) {
    SetBrakeLights(footbrake > 0.0f);
    // `acceleration` is a velocity change per physics step, whoever asks for it.
    const float dt = Engine::Time::fixedDeltaTime();
    if (currentGear >= 0) {
        const float gears = static_cast<float>(GearCount());
        const float g = static_cast<float>(currentGear);
        const float v = currentSpeed * 3.6f;
        const float lo = GearsDistribution(g / gears) * topSpeed;
        const float hiFrac = GearsDistribution((g + 1.0f) / gears);
        const float t = v < lo ? 0.3f * v / lo : 0.3f + (v - lo) / (hiFrac * topSpeed - lo) / 3.0f;
        const float a = carState == Korvane::CarState::Cinematic ? kStartLineAcceleration : _acceleration;
        acceleration = a * accel * dt * DriveCurves::SpeedTorque(t) / (1.0f + 12.0f * g / gears);
    }
    // In gear -1 the last drive value is kept: drag and brake wear it down step after step.
    acceleration -= dt * footbrake * brakingPower;
}

void CarController::UpdateRevs() {
    const float dt = Engine::Time::deltaTime();
    const float gears = static_cast<float>(GearCount());
    const float g = static_cast<float>(currentGear);
    const float x = speedometerType == Korvane::SpeedometerType::EngineTorque ? acceleration * 2.0f
                                                                               : std::fabs(CurrentSpeed() / topSpeed);
    const float target = currentGear < 0 ? 0.1f
                                         : Engine::Mathf::InverseLerp(GearsDistribution(g / gears),
                                                                      GearsDistribution((g + 1.5f) / gears), x);
    m_GearFactor = Engine::Mathf::Lerp(m_GearFactor, target, 5.0f * dt);

    if (currentGear < 0) {
        currentRevs = accelInput > 0.0f ? ULerp(currentRevs, accelInput, dt) : ULerp(currentRevs, 0.0f, 2.0f * dt);
    } else {
        const float f = g / gears;
        const float curveFactor = 1.0f - (1.0f - f) * (1.0f - f);
        const float rangeMin = ULerp(0.0f, m_RevRangeBoundary, curveFactor / m_minRevsSpacing);
        const float rangeMax = ULerp(m_RevRangeBoundary, 1.0f, f);
        const float k = carState == Korvane::CarState::Cinematic ? m_GearFactor * 1.85f : m_GearFactor;
        currentRevs = ULerp(currentRevs, ULerp(rangeMin, rangeMax, k), 7.0f * dt);
    }
    if (currentGear >= GearCount() - 1) currentRevs = Engine::Mathf::Clamp(currentRevs, 0.0f, kTopGearRevLimit);
}

void CarController::AutomaticGears() {
    if (CarControllerExtensions::IsDownGearTime(*this)) ShiftGearTo(currentGear - 1);
    if (CarControllerExtensions::IsPerfectShiftingTime(*this, false) && currentGear < GearCount() - 1)
        ShiftGearTo(currentGear + 1);
}

void CarController::ShiftGearTo(int value) {
    if (value > currentGear) {
        const float leftLimit = GearsDistribution(static_cast<float>(currentGear + 1) / static_cast<float>(GearCount()));
        OnGearUp.Raise(value, std::fabs(CurrentSpeed() / topSpeed), leftLimit);
    }
    currentGear = value;
    OnGearShifted.Raise();
}

void CarController::ChangeGear(const GearChanger& gearChanger) {
    if (UserData::AutoChangeGears()) return;
    if (gearChanger.CurrentGear() != currentGear) ShiftGearTo(gearChanger.CurrentGear());
}

void CarController::Accelerate(bool pressed) {
    if (!isAllowToControll) {
        currentSpeed = 0.0f;
        accelInput = 0.0f;
        return;
    }
    accelInput = pressed ? 1.0f : 0.0f;
}

void CarController::Brake(bool pressed) { brakeInput = pressed ? 1.0f : 0.0f; }

void CarController::Steer(float angle) {
    if (!isAllowToControll) {
        if (physicsBody) currentSpeed = physicsBody->velocity().Magnitude();
        UpdateTilt();
        return;
    }
    if (Engine::Time::timeScale() != 1.0f) return;

    steerFactor = DriveCurves::SteerDistribution(Engine::Mathf::Clamp01(currentSpeed / 10.0f)) * angle * (handling * 0.5f);
    const bool inStep = Engine::Time::inFixedTimeStep();
    const float h = inStep ? Engine::Time::fixedDeltaTime() : Engine::Time::deltaTime();
    const float nominal = inStep ? 0.02f : 0.016f;
    steerAmount = (steerFactor - currentYAngle) / ((StaticData::steeringAdjustmentSpeed / nominal) * h);
    currentYAngle += steerAmount;
    if (!std::isfinite(currentYAngle)) currentYAngle = 0.0f;
    // Along a barrier the heading may turn away from it, not into it.
    if (barrierSide != 0 &&
        Engine::Vector3::Dot(transform()->position() - barrierPoint, barrierNormal) > kBarrierLeftDistance)
        barrierSide = 0;
    if (barrierSide != 0 && (currentYAngle - barrierHeading) * static_cast<float>(barrierSide) > 0.0f) {
        steerAmount -= currentYAngle - barrierHeading;
        currentYAngle = barrierHeading;
    }

    if (Engine::Transform* wheel = steeringWheel.Get(); wheel && wheel->gameObject()->activeInHierarchy())
        wheel->SetLocalRotation(Engine::Quaternion::Euler(0.0f, 0.0f, -3.0f * (steerFactor - currentYAngle)));

    // Returning towards straight pivots on the front wheels, turning away on the rear ones.
    const bool returning = std::fabs(currentYAngle - steerAmount) > std::fabs(currentYAngle);
    const float distance = stats ? (returning ? stats->distanceToFrontWheels : stats->distanceToBackWheels) : 0.0f;
    const Engine::Vector3 pivot = transform()->position() + transform()->forward() * distance;
    if (!std::isnan(pivot.x) && !std::isnan(pivot.y) && !std::isnan(pivot.z) && !std::isnan(steerAmount))
        transform()->RotateAround(pivot, Engine::Vector3::up(), steerAmount);
    UpdateTilt();
}

void CarController::UpdateTilt() {
    const Engine::Vector3 target{Engine::Mathf::Clamp(currentInertia * xTiltAmount, -2.5f, 2.5f), 0.0f,
                                 currentYAngle * zTiltAmount * CurrentSpeed() / topSpeed};
    currentTilt += (target - currentTilt) / 4.0f;
    CheckRotationSkid();
    if (bodyModel) bodyModel->SetLocalRotation(Engine::Quaternion::Euler(currentTilt));
}

void CarController::SpinWheels() {
    const float degrees = CurrentSpeed() * Engine::Time::deltaTime() * 30.0f;
    // The heading the driver asks for is only a few degrees: the front wheels show it larger, so a held
    // steer reads from the chase camera.
    const float steer = Engine::Mathf::Clamp(kWheelSteerPerDegree * steerFactor, -kMaxWheelSteer, kMaxWheelSteer);
    const float steerChange = std::isfinite(steer) ? steer - shownWheelSteer : 0.0f;
    shownWheelSteer += steerChange;
    for (size_t i = 0; i < wheels.size(); ++i) {
        WheelController* wheel = wheels[i].Get();
        if (!wheel) continue;
        Engine::Transform* t = wheel->transform();
        if (i < 2 && steerChange != 0.0f) t->SetLocalRotation(Engine::Quaternion::Euler(0.0f, steerChange, 0.0f) * t->localRotation());
        t->Rotate(Engine::Vector3(degrees, 0.0f, 0.0f), Engine::Space::Self);
    }
}

void CarController::SpeedBoost(float value) {
    if (speedBoostRoutine) StopCoroutine(speedBoostRoutine);
    boostThrottle = value;
    speedBoostRoutine = -1;
    const int id = StartCoroutine(SpeedBoostRoutine());
    if (speedBoostRoutine == -1) speedBoostRoutine = id;
}

Engine::Coroutine CarController::SpeedBoostRoutine() {
    // Counted in physics steps, which drive with the boost's throttle meanwhile: one second of boost is
    // the same push at every frame rate.
    const int steps = std::max(1, static_cast<int>(std::lround(kStartBoostSeconds / Engine::Time::fixedDeltaTime())));
    for (int i = 0; i < steps; ++i) co_await Engine::WaitForFixedUpdate();
    speedBoostRoutine = 0;
}

}  // namespace Korvane
