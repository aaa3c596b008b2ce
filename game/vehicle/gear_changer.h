// The manual gear selector of the race interface; its two buttons call GearUp and GearDown.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace Korvane {

class CarController;

class GearChanger final : public Engine::Behaviour {
    ENGINE_COMPONENT(GearChanger)
public:
    // Raised after every change made by the buttons; the race input hands the widget to the car.
    Engine::Event<> OnGearChanged;
    // The car whose gearbox bounds the selection; empty means the race controller's current car.
    Engine::Ref<CarController> car;

    int CurrentGear() const { return currentGear; }
    void SetCurrentGear(int gear) { currentGear = gear; }

    void Start() override { currentGear = 0; }
    void GearUp();
    void GearDown();

private:
    void ClampAndRaise();
    int currentGear = 0;
};

}  // namespace Korvane
