// The start-up steps of the profile subsystem: the car catalogue first, then the player profile, which
// reads the catalogue's order for the cars won on the prize wheel.
#pragma once

#include <string>

namespace Korvane {

// Makes sure a CarsCollection exists (creating it in the scene being built, else the active scene), loads
// it, then runs UserData::Initialize. False, with the reason, when no scene can hold the catalogue or the
// profile could not be saved during start-up; in the second case the profile is loaded in memory and the
// game can go on with it.
[[nodiscard]] bool LoadProfileAndCatalogue(std::string& error);

}  // namespace Korvane
