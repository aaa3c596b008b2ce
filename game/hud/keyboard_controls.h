// Keyboard driving on desktops: the arrow keys (or WASD) work the same pedals and steering as the touch
// controls, an emulated tilt stands in for the phone's attitude, and Return answers the tutorial panels.
#pragma once

#include "engine/core/component.h"

namespace Korvane {

class KeyboardControls final : public Engine::Behaviour {
    ENGINE_COMPONENT(KeyboardControls)
public:
    // How far the emulated phone tilts with a steering key held, and how fast it gets there.
    float maxTiltDegrees = 28.0f;
    float tiltDegreesPerSecond = 140.0f;

    void Update() override;

private:
    float tilt = 0.0f;
    int heldDirection = 0;
};

}  // namespace Korvane
