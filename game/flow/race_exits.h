// The two ways out of a race from a screen over it (pause, results): the same race again, or the garage.
#pragma once

namespace Korvane {

// The player's car put back to its start and the race scene loaded again, without the garage.
void ReplayRace();
// The player's car gone and the garage loaded through the loader.
void LeaveRaceForGarage();

}  // namespace Korvane
