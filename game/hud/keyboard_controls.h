// Keyboard driving on desktops: the keys hold the same on-screen pedals and turn buttons a thumb holds and
// click the shown gear changer; with tilt steering the engine's emulated phone leans on the steering keys.
// Return answers the tutorial's panel.
#pragma once

#include "engine/core/component.h"

namespace Korvane {

class KeyboardControls final : public Engine::Behaviour {
    ENGINE_COMPONENT(KeyboardControls)
public:
    void Update() override;
};

// Clicks the OK button of the tutorial panel on screen; false when none is up.
bool AnswerTutorialPanel();

}  // namespace Korvane
