// Picks a scenery for the road generator and loads the race, keeping its loading canvas up across the load.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace Korvane {

class EnvironmentPicker final : public Engine::Behaviour {
    ENGINE_COMPONENT(EnvironmentPicker)
public:
    Engine::Ref<Engine::GameObject> loadingCanvas;

    void ChooseRoad(int environment);
};

}  // namespace Korvane
