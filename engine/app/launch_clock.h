// The moment the program started, taken first thing in main: start-up is measured from it.
#pragma once

namespace Engine::LaunchClock {

void Start();
// Milliseconds since Start; since the first call when Start was never called.
double Milliseconds();

}  // namespace Engine::LaunchClock
