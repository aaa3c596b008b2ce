// Stores a segment set as the selection for the next race; meant to be bound to a menu control.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "game/world/road_scriptable_config.h"

namespace Korvane {

class ChooseRoadConfigComponent final : public Engine::Behaviour {
    ENGINE_COMPONENT(ChooseRoadConfigComponent)
public:
    void Choose(std::shared_ptr<const RoadScriptableConfig> config);
};

}  // namespace Korvane
