// Driving with a game pad: the right trigger holds the gas, the left one the brake, the left stick (or the
// d-pad) the turn buttons, the shoulder buttons click the gear changer, A answers the tutorial's panel.
// Every one of them presses the on-screen control a thumb would. With tilt steering the stick leans the
// engine's emulated phone instead; Start asks for the pause screen (Engine::GameControllers).
#pragma once

#include "engine/core/component.h"

namespace Korvane {

class ControllerControls final : public Engine::Behaviour {
    ENGINE_COMPONENT(ControllerControls)
public:
    // Trigger travel that counts as a press, and stick travel that holds a turn button.
    float triggerPress = 0.25f;
    float stickTurn = 0.35f;

    void Update() override;
};

}  // namespace Korvane
