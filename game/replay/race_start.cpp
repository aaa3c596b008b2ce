#include "game/replay/race_start.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "game/replay/replay_playback.h"
#include "game/replay/replay_recorder.h"

namespace Korvane {

// Lives in the race scene: when the scene goes (back to the garage, or the race again), its race is kept.
class ReplayRaceEnd final : public Engine::Behaviour {
    ENGINE_COMPONENT(ReplayRaceEnd)
public:
    int race = 0;  // of the recorder's races, the one this scene holds
    void OnDestroy() override {
        if (auto* recorder = ReplayRecorder::Instance(); recorder && recorder->Races() == race) recorder->Finish();
    }
};

namespace RaceStart {
namespace {

uint64_t runSeed = 0;
int races = 0;

}  // namespace

void SetRunSeed(uint64_t seed) {
    runSeed = seed;
    races = 0;
}

void Begin(Engine::Scene& raceScene) {
    Engine::Runtime::RestartGameClock();
    uint64_t raceSeed = runSeed;
    if (ReplayPlayback::Active())
        raceSeed = ReplayPlayback::Seed();
    else if (races > 0)
        raceSeed = Engine::Random::Global().NextU64();
    ++races;
    Engine::Random::Global().Seed(raceSeed);
    if (ReplayPlayback::Active()) {
        ReplayPlayback::BeginRace();
        return;
    }
    auto* end = Engine::GameObject::Create("ReplayRaceEnd", &raceScene)->AddComponent<ReplayRaceEnd>();
    if (auto* recorder = ReplayRecorder::Instance()) {
        recorder->Begin(raceSeed);
        end->race = recorder->Races();
    }
}

}  // namespace RaceStart

}  // namespace Korvane
