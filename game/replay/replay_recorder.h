// Records the race of this run as a replay: the start it came from, every frame's step and inputs, and the
// car's track for the ghost; at the end of the run it goes into the replays folder.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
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

    // Records from the next frame on; the runner's frames must pass through ReplayChannel::BeginFrame.
    void Begin(uint64_t seed);
    const Replay& Recording() const { return replay; }
    // Keeps the race in the replays folder, once; nothing for a run that never had a race.
    void Finish();

    void Start() override;
    void LateUpdate() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    Engine::Coroutine SampleTrack();
    void TakeStart();

    Replay replay;
    bool started = false;
    bool finished = false;
    int64_t stepsSinceSample = 0;
};

}  // namespace Korvane
