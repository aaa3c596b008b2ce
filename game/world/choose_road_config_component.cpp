/*
 * Passes the given config straight on to StaticData, without checking it for null.
 */
#include "game/world/choose_road_config_component.h"

#include "game/shared/static_data.h"

namespace Korvane {

void ChooseRoadConfigComponent::Choose(std::shared_ptr<const RoadScriptableConfig> config) {
    StaticData::SetRoadConfig(std::move(config));
}

}  // namespace Korvane
