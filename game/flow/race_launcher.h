// Into a race the way the garage's picker goes there, without the garage: content and profile loaded, the
// selections written, the showroom's car made and carried into the race scene.
#pragma once

#include <functional>
#include <string>

#include "game/shared/game_types.h"

namespace Korvane {

// The scenery the picker pairs with each road.
TerrainType TerrainForRoad(RoadType road);

// Designer data built, the drive curves' holder and the persistent services made, the profile and the car
// catalogue loaded: what the garage and the race need. False, with the reason, when no car can be driven.
[[nodiscard]] bool PrepareGame(std::string& error);

// False, with the reason, when the race cannot start (no car to drive, or `prepare` refused).
// `prepare` runs once the profile is loaded, before the car is chosen (a replay sets its recorded car there).
[[nodiscard]] bool LaunchRace(GameMode mode, RoadType road, std::string& error,
                const std::function<bool(std::string& error)>& prepare = {});

}  // namespace Korvane
