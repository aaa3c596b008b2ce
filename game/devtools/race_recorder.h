// Watches the race for the runner: the run-report members of a race, the per-step trace of the player's car,
// and whether the race has reached its game over. It lives on a persistent object for the whole run.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/reset_on_copy.h"
#include "game/scoring/driving_tricks_controller.h"

namespace Korvane {

// Run-time state of RaceRecorder; a copy starts afresh.
struct RaceRecorderState {
    struct Snapshot {
        double score = 0.0;
        int64_t earnedFunds = 0;
        float distanceTraveled = 0.0f;
        int crashes = 0, respawns = 0;
        std::string car;
        float zeroTo100Seconds = -1.0f;
        DrivingTricksController::Counts tricks;
        float timeLeft = 0.0f;
    };

    std::shared_ptr<std::FILE> trace;
    std::string tracePath;
    Engine::Subscription stateSubscription;
    bool gameOverReached = false;
    bool perfectStart = false;
    bool tutorialShown = false;
    float maxSpeedKmh = 0.0f;
    Engine::Ref<Engine::Object> labelsSource;
    size_t labelsSeen = 0;
    Snapshot snapshot;
};

class RaceRecorder final : public Engine::Behaviour, private Engine::ResetOnCopy<RaceRecorderState> {
    ENGINE_COMPONENT(RaceRecorder)
public:
    RaceRecorder() = default;

    static RaceRecorder* Instance() { return instance.Get(); }

    // Opens the trace file (one CSV row per physics step of the player's car, in every car state).
    [[nodiscard]] bool OpenTrace(const std::string& path, std::string& error);
    // Flushes and closes the trace; false when any row could not be written (a full disk).
    bool CloseTrace(std::string& error);

    bool GameOverReached() const { return gameOverReached; }
    bool PerfectStart() const { return perfectStart; }
    bool TutorialShown() const { return tutorialShown; }
    float MaxSpeedKmh() const { return maxSpeedKmh; }
    // Adds the race's members to the run report.
    void FillReport();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // What the race scene knew at the last frame's end.
    using Snapshot = RaceRecorderState::Snapshot;
    const Snapshot& LastSnapshot() const { return snapshot; }

private:
    static inline Engine::Ref<RaceRecorder> instance;

    Engine::Coroutine Sample();
    void AfterPhysicsStep();
    void WatchLabels();
    // Copies what the race scene knows, so a report written after the scene is gone still has it.
    void TakeSnapshot();
};

}  // namespace Korvane
