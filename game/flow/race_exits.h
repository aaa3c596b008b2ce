// The two ways out of a race from a screen over it (pause, results): the same race again, or the garage.
#pragma once

namespace Korvane {

class CarController;

// The race scene loaded again, without the garage, with a fresh car.
void ReplayRace();
// A fresh car kept inactive across scene loads until the race scene's build wakes it (ReleaseCarForRace),
// so it takes no step before the race.
void HoldCarForRace(CarController* car);
void ReleaseCarForRace();
// The player's car gone and the garage loaded through the loader.
void LeaveRaceForGarage();

}  // namespace Korvane
