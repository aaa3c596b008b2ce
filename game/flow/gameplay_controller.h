// The conductor of one race: the race state machine, the bring-up of every race subsystem in a fixed order,
// crash follow-ups, the car's progress fanned out to road, terrain and score, and the end of the race.
#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/reset_on_copy.h"
#include "game/shared/game_types.h"

namespace Korvane {

class CarController;

// Run-time state of GameplayController; a copy starts afresh.
struct GameplayControllerState {
    GameState gameState = GameState::Initializing;
    Engine::Ref<CarController> currentCar;
    std::optional<Engine::Event<>::Token> crashToken;
    float distanceTraveled = 0.0f;
    int crashCount = 0;
    int respawnCount = 0;
};

class GameplayController final : public Engine::Behaviour, private Engine::ResetOnCopy<GameplayControllerState> {
    ENGINE_COMPONENT(GameplayController)
public:
    GameplayController();

    static GameplayController* Instance() { return instance.Get(); }
    // Raised after every change made through SetGameState; Initializing itself is never broadcast.
    static inline Engine::Event<GameState> OnGameStateChanged;

    // Raised at the end of every respawn; the race camera re-follows the car on it.
    Engine::Event<> OnCarRespawn;
    // The root of the in-race interface, switched on for IntroCinematic and Playing.
    Engine::Ref<Engine::GameObject> userInterface;

    GameState CurrentGameState() const { return gameState; }
    // Stores the value only; SetGameState runs the entry actions and broadcasts.
    void SetCurrentGameState(GameState state) { gameState = state; }
    void SetGameState(GameState state);

    CarController* CurrentCar() const { return currentCar.Get(); }
    // The car's world z at its last progress report, metres.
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

private:
    static inline Engine::Ref<GameplayController> instance;

    void OnStateChanged();
    void Initialize();
    void OnCrash();
    void ClearTrafficAhead(Engine::Vector3 cameraPosition);
};

}  // namespace Korvane
