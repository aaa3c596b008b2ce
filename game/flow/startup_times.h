// How long a windowed start takes to become usable, from launch: when the garage takes its first input,
// and how much of that the game's own waits make up (the sign-in, the loader's pauses and least time).
// Both go into the run report; headless runs leave them out, their reports stay the same run to run.
#pragma once

namespace Korvane::StartupTimes {

// Called as the start scene sends the player on to the garage, with the seconds the sign-in was waited for
// and the loader's delay before it starts.
void GarageRequested(double signInSeconds, double loaderDelaySeconds);

}  // namespace Korvane::StartupTimes
