// The four roads from designer data: assets/roads.json (names, scenery, prices, traffic timing and fog) and
// assets/segments.json (the segment set of each road, and its look).
#pragma once

#include <memory>
#include <vector>

#include "game/shared/game_types.h"

namespace Engine {
class Scene;
}

namespace Korvane {

class RoadGenerator;
class RoadScriptable;

// Registers every segment template as "Road Sets/<road id>/<piece>", the sets that name a fallback folder
// again under "Road Segments/<piece>" or "Road Segments Night/<piece>", and each road as the asset
// "Roads/<road id>". Registering again replaces them. Bad data is logged with what to fix.
void BuildRoadContent();

// The registered road, or null (nothing logged) before BuildRoadContent.
std::shared_ptr<RoadScriptable> FindRoad(RoadType id);
// Every registered road, in RoadType order.
std::vector<std::shared_ptr<RoadScriptable>> AllRoads();

// The race scene's road generator with its scene values, and the scene's own fog for a race without a road
// setup. Make it after the terrain generator: the generator reads the terrain's scenery when it wakes.
RoadGenerator* AddRoadToGameScene(Engine::Scene& scene);

}  // namespace Korvane
