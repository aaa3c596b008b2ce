/*
 * Moves the selected gear one step, clamps it to the car's range and tells the listeners, even
 * when the clamp has undone the step.
 */
#include "game/vehicle/gear_changer.h"

#include "engine/math/mathf.h"
#include "game/shared/race_state.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_stats.h"

namespace Korvane {

void GearChanger::GearUp() {
    ++currentGear;
    ClampAndRaise();
}

void GearChanger::GearDown() {
    --currentGear;
    ClampAndRaise();
}

void GearChanger::ClampAndRaise() {
    const CarController* target = car.Get();
    if (!target)
        target = RaceState::CurrentCar();
    // Without a car or its stats only -1 and 0 remain.
    const int gearbox = target && target->Stats() ? target->Stats()->gearbox : 1;
    currentGear = Engine::Mathf::Clamp(currentGear, -1, gearbox - 1);
    OnGearChanged.Raise();
}

}  // namespace Korvane
