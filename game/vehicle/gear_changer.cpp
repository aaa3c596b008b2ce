#include "game/vehicle/gear_changer.h"

#include "engine/math/mathf.h"
#include "game/flow/gameplay_controller.h"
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
        if (auto* race = GameplayController::Instance()) target = race->CurrentCar();
    const int gearbox = target && target->Stats() ? target->Stats()->gearbox : 1;
    currentGear = Engine::Mathf::Clamp(currentGear, -1, gearbox - 1);
    OnGearChanged.Raise();
}

}  // namespace Korvane
