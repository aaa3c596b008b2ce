// The pause screen's panel: back to the race, the same race again, or the garage, and the sound switches.
#pragma once

#include "engine/core/component.h"

namespace Korvane {

class PauseInterfaceController final : public Engine::Behaviour {
    ENGINE_COMPONENT(PauseInterfaceController)
public:
    void Resume();
    void Menu();
    void Replay();
};

}  // namespace Korvane
