// Every race starts from the same clock and random source whatever ran before it in the process (menus,
// an earlier race), so each race, however it was reached, is recorded and plays back exactly.
#pragma once

#include <cstdint>

namespace Engine {
class Scene;
}

namespace Korvane {

namespace RaceStart {

// The seed of the run's first race (--seed); later races draw theirs from the run's random source.
void SetRunSeed(uint64_t seed);

// Called first thing while the race scene is built: the game clock restarted, the random source seeded
// with the race's seed (the replay's while one plays), and the recording, or the playback, of the race begun.
void Begin(Engine::Scene& raceScene);

}  // namespace RaceStart

}  // namespace Korvane
