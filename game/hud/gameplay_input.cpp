#include "game/hud/gameplay_input.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "game/scoring/tutorial_controller.h"
#include "game/shared/race_state.h"
#include "game/shared/static_data.h"
#include "game/profile/user_data.h"
#include "game/shared/replay_channel.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/gear_changer.h"

namespace Korvane {

void GameplayInput::Awake() {
    instance = this;
    settingsSubscription = UserData::OnSettingChanged.Listen([this](UserSetting setting) {
        if ((setting == UserSetting::Steering || setting == UserSetting::AutoChangeGears) && Instance() == this) ResetLayout();
    });
}

void GameplayInput::Start() { ResetLayout(); }

void GameplayInput::SubscribeGearChanger(GearChanger* changer, Engine::Subscription& subscription) {
    if (!changer || subscription) return;
    Engine::Ref<GearChanger> widget(changer);
    subscription = changer->OnGearChanged.Listen([this, widget] {
        auto* car = currentCar.Get();
        if (car && widget && !UserData::AutoChangeGears() && widget->CurrentGear() != car->CurrentGear())
            ShiftGear(widget->CurrentGear());
    });
}

void GameplayInput::InitializeInput() {
    try {
        currentCar = RaceState::CurrentCar();
        SubscribeGearChanger(buttonsGearChanger.Get(), buttonsGearSubscription);
        SubscribeGearChanger(buttonsTouchGearChanger.Get(), touchGearSubscription);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("Input init failed with error: ") + e.what());
    }
}

void GameplayInput::ResetLayout() {
    const bool manual = !UserData::AutoChangeGears();
    const bool buttons = UserData::Steering() == SteeringType::Buttons;
    if (auto* c = buttonsGearChanger.Get()) c->gameObject()->SetActive(manual && buttons);
    if (auto* c = buttonsTouchGearChanger.Get()) c->gameObject()->SetActive(manual && !buttons);
    SetGasBrakePositions(!buttons);
}

void GameplayInput::SetGasBrakePositions(bool /*split*/) {}

void GameplayInput::SoftCalibration() {}

void GameplayInput::PressGas(bool pressed) {
    if (!ReplayChannel::Admits() || pressed == gasHeld) return;
    ReplayChannel::Note(pressed ? ReplayInput::GasOn : ReplayInput::GasOff);
    gasHeld = pressed;
    if (pressed) {
        OnGasPressed.Raise();
        if (auto* tutorial = TutorialController::Instance()) tutorial->GasPressed();
    }
    if (auto* car = currentCar.Get()) car->Accelerate(pressed);
}

void GameplayInput::PressBrake(bool pressed) {
    if (!ReplayChannel::Admits() || pressed == brakeHeld) return;
    ReplayChannel::Note(pressed ? ReplayInput::BrakeOn : ReplayInput::BrakeOff);
    brakeHeld = pressed;
    if (auto* car = currentCar.Get()) car->Brake(pressed);
}

void GameplayInput::HoldSteer(int direction) {
    if (!ReplayChannel::Admits()) return;
    heldDirection = direction < 0 ? -1 : (direction > 0 ? 1 : 0);
    if (heldDirection == 0) isSteering = false;
}

void GameplayInput::ShiftGear(int gear) {
    auto* car = currentCar.Get();
    if (!car || !ReplayChannel::Admits()) return;
    ReplayChannel::Note(ReplayInput::Gear, gear);
    car->ShiftGearTo(gear);
}

void GameplayInput::SteerStep(float direction) {
    isSteering = true;
    const float limit = StaticData::steeringMaxRotateButtons;
    leftRightInput = Engine::Mathf::Clamp(leftRightInput + direction * ButtonSteerRate * Engine::Time::deltaTime(), -limit, limit);
    if (auto* car = currentCar.Get()) car->Steer(leftRightInput);
}

void GameplayInput::SetDeviceAcceleration(Engine::Vector3 acceleration) {
    if (ReplayChannel::Admits()) deviceAcceleration = acceleration;
}

void GameplayInput::SetTiltAngle(float degrees) {
    if (!ReplayChannel::Admits()) return;
    const float radians = degrees * Engine::Mathf::Deg2Rad;
    deviceAcceleration = {std::sin(radians), -std::cos(radians), 0.0f};
}

float GameplayInput::TiltSteering(float degrees) {
    if (std::fabs(degrees) < StaticData::steeringDeadzone) return 0.0f;
    float theta = degrees < 0.0f ? degrees + StaticData::steeringDeadzone : degrees - StaticData::steeringDeadzone;
    theta = Engine::Mathf::Clamp(theta, -StaticData::steeringMaxTilt, StaticData::steeringMaxTilt);
    const float s = std::pow(std::fabs(theta), StaticData::steeringLinearity);
    return theta < 0.0f ? -s : s;
}

void GameplayInput::FixedUpdate() {
    if (UserData::Steering() != SteeringType::Tilt) return;
    // No gyroscope on this platform: the accelerometer's angle.
    const float theta = ReplayChannel::ReadTilt(std::atan2(deviceAcceleration.x, -deviceAcceleration.y) * 57.29578f);
    if (auto* car = currentCar.Get()) car->Steer(TiltSteering(theta) * Engine::Time::fixedDeltaTime());
}

void GameplayInput::Update() {
    // The turn buttons as this frame reads them: a replay's recorded ones while it plays.
    if (const int read = ReplayChannel::ReadSteer(heldDirection); read != heldDirection) {
        heldDirection = read;
        if (read == 0) isSteering = false;
    }
    if (heldDirection != 0) SteerStep(static_cast<float>(heldDirection));
    if (UserData::Steering() == SteeringType::Buttons && !isSteering) {
        leftRightInput = 0.0f;
        if (auto* car = currentCar.Get()) car->Steer(0.0f);
    }
}

}  // namespace Korvane
