// Loads a chosen scene on its first frame.
#pragma once

#include "engine/core/component.h"
#include "game/shared/game_types.h"

namespace Korvane {

class AutoLoader final : public Engine::Behaviour {
    ENGINE_COMPONENT(AutoLoader)
public:
    ScenesId scene = ScenesId::Menu;
    void Start() override;
};

}  // namespace Korvane
