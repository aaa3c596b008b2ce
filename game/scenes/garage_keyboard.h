// The garage from the keyboard and a pad: the arrows or the d-pad step through the cars, Return or A races
// the car shown, Escape or B goes back from the panel that is open, the shoulder buttons change the
// customisation tab. The pad's left stick turns the camera (MenuCameraController).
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
