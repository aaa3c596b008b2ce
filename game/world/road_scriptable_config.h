// A road's segment set: the only pieces the generator builds that road from.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "game/world/road_interfaces.h"

namespace Korvane {

class RoadScriptableConfig final : public IRoadConfig {
public:
    // Each carries a RoadSegment.
    std::vector<Engine::Ref<Engine::GameObject>> templates;

    const std::vector<Engine::Ref<Engine::GameObject>>& Templates() const override { return templates; }
};

}  // namespace Korvane
