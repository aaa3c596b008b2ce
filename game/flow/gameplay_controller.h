// The conductor of one race: the race state machine, the bring-up of every race subsystem in a fixed order,
// crash follow-ups, the car's progress fanned out to road, terrain and score, and the end of the race.
// The current controller publishes its state in RaceState and answers the requests raised there.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/reset_on_copy.h"
#include "game/shared/game_types.h"
#include "game/shared/race_state.h"

namespace Korvane {

class CarController;

// Run-time state of GameplayController; a copy starts afresh.
struct GameplayControllerState {
    GameState gameState = GameState::Initializing;
    Engine::Ref<CarController> currentCar;
    Engine::Subscription crashSubscription;
    Engine::Subscription gameStateRequests;
    Engine::Subscription gameOverRequests;
    Engine::Subscription progressReports;
    float distanceTraveled = 0.0f;
    // The car's z at its last report in today's coordinates: progress is measured there, where floats are
    // still precise.
    float lastCarZ = 0.0f;
    int crashCount = 0;
    int respawnCount = 0;
};

class GameplayController final : public Engine::Behaviour, private Engine::ResetOnCopy<GameplayControllerState> {
    ENGINE_COMPONENT(GameplayController)
public:
    GameplayController();

    static GameplayController* Instance() { return instance.Get(); }
    // Raised after every change made through SetGameState; Initializing itself is never broadcast.
    static inline Engine::Event<GameState>& OnGameStateChanged = RaceState::OnGameStateChanged;

    // Raised at the end of every respawn; the race camera re-follows the car on it.
    static inline Engine::Event<>& OnCarRespawn = RaceState::OnCarRespawn;
    // The root of the in-race interface, switched on for IntroCinematic and Playing.
    Engine::Ref<Engine::GameObject> userInterface;

    GameState CurrentGameState() const { return gameState; }
    // Stores the value only; SetGameState runs the entry actions and broadcasts.
    void SetCurrentGameState(GameState state);
    void SetGameState(GameState state);

    CarController* CurrentCar() const { return currentCar.Get(); }
    // The car's world z at its last progress report, metres, measured in the world as it was before any
    // shift of the floating origin.
    float DistanceTraveled() const { return distanceTraveled; }

    // The car's progress report, every physics step while it races; `carZ` is its world z.
    void UpdateSystems(float carZ);
    void Respawn();
    void GameOver();

    // Crashes reported by the car and respawns done in this race.
    int CrashCount() const { return crashCount; }
    int RespawnCount() const { return respawnCount; }

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnOriginShifted(Engine::Vector3 delta) override { lastCarZ += delta.z; }

private:
    static inline Engine::Ref<GameplayController> instance;

    void OnStateChanged();
    // Copies this controller's state into RaceState when it is the current controller.
    void Publish() const;
    void Initialize();
    void OnCrash();
    // Both sweeps start from the point the car is put back at: ahead of it, and behind it in its lane.
    void ClearTrafficAround(Engine::Vector3 respawnPoint);
};

}  // namespace Korvane
