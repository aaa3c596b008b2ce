// The play menu's mode buttons: the mode chosen last before the race loads is the one it runs.
#pragma once

#include "engine/core/component.h"

namespace Korvane {

class GameModePicker final : public Engine::Behaviour {
    ENGINE_COMPONENT(GameModePicker)
public:
    static void ChooseGameMode(int gameMode);
};

}  // namespace Korvane
