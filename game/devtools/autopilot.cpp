#include "game/devtools/autopilot.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "game/flow/gameplay_controller.h"
#include "game/hud/gameplay_input.h"
#include "game/profile/user_data.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_controller_extensions.h"
#include "game/vehicle/car_stats.h"
#include "game/vehicle/gear_changer.h"

namespace Korvane {
namespace {

struct Controls {
    CarController* car = nullptr;
    GameplayInput* input = nullptr;
};

Controls Find() {
    auto* race = GameplayController::Instance();
    auto* input = GameplayInput::Instance();
    if (!race || !input || !race->CurrentCar() || input->CurrentCar() != race->CurrentCar()) return {};
    return {race->CurrentCar(), input};
}

}  // namespace

void Autopilot::FixedUpdate() {
    Controls c = Find();
    if (!c.car) {
        racing = false;
        return;
    }
    if (c.car->CarState() == CarState::Cinematic) Countdown(*c.car, *c.input);
    if (c.car->CarState() == CarState::Racing) Race(*c.car, *c.input);
}

void Autopilot::Update() {
    Controls c = Find();
    if (c.car && racing) KeepLane(*c.car, *c.input);
}

void Autopilot::Countdown(CarController& car, GameplayInput& input) {
    racing = false;
    input.PressGas(car.CurrentRevs() < startRevsTarget);
}

void Autopilot::Race(CarController& car, GameplayInput& input) {
    if (!racing) {
        racing = true;
        laneX = car.transform()->position().x;
        // A fresh press from standstill starts the car's own 0-100 timing at the start line.
        input.PressGas(false);
    }
    // Presses made while the controls are locked (crash, respawn blink) are dropped by the car: press again.
    if (car.AccelInput() <= 0.0f && car.IsAllowToControll()) input.PressGas(false);
    input.PressGas(true);
    input.PressBrake(false);
    ShiftIfDue(car, input);
}

void Autopilot::ShiftIfDue(CarController& car, GameplayInput& input) {
    if (UserData::AutoChangeGears()) return;
    const int gearbox = car.Stats() ? car.Stats()->gearbox : 1;
    if (car.CurrentGear() >= gearbox - 1) return;
    if (!CarControllerExtensions::IsPerfectShiftingTime(car, false)) return;
    GearChanger* changer = input.buttonsGearChanger ? input.buttonsGearChanger.Get() : input.buttonsTouchGearChanger.Get();
    if (!changer) return;
    changer->SetCurrentGear(car.CurrentGear());
    changer->GearUp();
}

void Autopilot::KeepLane(CarController& car, GameplayInput& input) {
    const float error = car.transform()->position().x - laneX;
    const float wanted = Engine::Mathf::Clamp(-laneGain * error, -maxHeading, maxHeading);
    const float heading = car.CurrentYAngle();
    const int direction = heading < wanted - headingDeadband ? 1 : (heading > wanted + headingDeadband ? -1 : 0);
    if (UserData::Steering() == SteeringType::Tilt)
        input.SetTiltAngle(static_cast<float>(direction) * tiltLean);
    else
        input.HoldSteer(direction);
}

}  // namespace Korvane
