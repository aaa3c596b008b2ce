// The two ways out of a race from a screen over it (pause, results): the same race again, or the garage.
#pragma once

namespace Korvane {

// The race scene loaded again, without the garage, with a fresh car.
void ReplayRace();
// The race scene's build wakes the fresh car ReplayRace held back, if there is one.
void ReleaseCarForRace();
// The player's car gone and the garage loaded through the loader.
void LeaveRaceForGarage();

}  // namespace Korvane
