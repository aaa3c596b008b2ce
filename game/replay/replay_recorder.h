// Records the race of this run as a replay: the start it came from, every frame's step and inputs, and the
// car's track for the ghost; at the end of the run it goes into the replays folder.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/event.h"
#include "game/shared/replay.h"

namespace Korvane {

class RaceRecorder;

// The figures a race ended with, as the race recorder last saw them.
ReplayFigures RaceFigures(const RaceRecorder& recorder);

class ReplayRecorder final : public Engine::Behaviour {
    ENGINE_COMPONENT(ReplayRecorder)
public:
    // Game seconds between two samples of the car's track: every physics step, so the ghost is where the
    // car was at each step (within the centimetre the track is stored in), not only near it.
    static constexpr double kPoseInterval = 0.02;

    ReplayRecorder() = default;
    ReplayRecorder(const ReplayRecorder& other);

    static ReplayRecorder* Instance() { return instance.Get(); }

    // Records a new race from the next frame on, keeping the one before if it is still open; the runner's
    // frames must pass through ReplayChannel::BeginFrame.
    void Begin(uint64_t seed);
    const Replay& Recording() const { return replay; }
    // Races begun by this recorder, the current one included.
    int Races() const { return races; }
    // Keeps the race in the replays folder, once; nothing for a race whose car never came.
    void Finish();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    Engine::Coroutine SampleTrack();
    void TakeStart();

    static inline Engine::Ref<ReplayRecorder> instance;

    Replay replay;
    Engine::Subscription leaving;
    size_t framesDone = 0;  // recorded frames whose LateUpdate has run, as the figures were taken
    int races = 0;
    bool started = false;
    bool finished = false;
    int64_t stepsSinceSample = 0;
};

}  // namespace Korvane
