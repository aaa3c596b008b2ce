// Into a race the way the garage's picker goes there, without the garage: content and profile loaded, the
// selections written, the showroom's car made and carried into the race scene.
#pragma once

#include <functional>
#include <string>

#include "game/shared/game_types.h"

namespace Korvane {

class CarController;

// The scenery the picker pairs with each road.
TerrainType TerrainForRoad(RoadType road);

// Builds the templates from designer data and loads the catalogue and the profile, once per run; the
// persistent helpers are made in the scene being built. False, with the reason, when nothing can be driven.
[[nodiscard]] bool PrepareGameContent(std::string& error);

// Writes the current mode, road and its scenery as the road picker does.
void SelectRace(GameMode mode, RoadType road);

// A fresh copy of the showroom's car with the profile's record of it; null, with the reason, when the
// catalogue has none.
CarController* MakeRaceCar(std::string& error);

// False, with the reason, when the race cannot start (no car to drive, or `prepare` refused).
// `prepare` runs once the profile is loaded, before the car is chosen (a replay sets its recorded car there).
[[nodiscard]] bool LaunchRace(GameMode mode, RoadType road, std::string& error,
                const std::function<bool(std::string& error)>& prepare = {});

}  // namespace Korvane
