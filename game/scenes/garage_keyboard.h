// The garage from the keyboard: the arrows step through the cars, Return races the car shown, Escape goes
// back from the panel that is open.
#pragma once

#include "engine/core/component.h"

namespace Korvane {

class MenuInterfaceController;

class GarageKeyboard final : public Engine::Behaviour {
    ENGINE_COMPONENT(GarageKeyboard)
public:
    GarageKeyboard() = default;
    GarageKeyboard(const GarageKeyboard& other) = default;

    Engine::Ref<MenuInterfaceController> menu;

    void Update() override;
};

}  // namespace Korvane
