// The race as every system reads it: the player's car, the game state and its changes, the distance
// driven. The race controller writes it; the systems it drives send their requests through here, so
// none of them needs the controller itself.
#pragma once

#include <type_traits>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/shared/game_types.h"

namespace Korvane {

class CarController;

class RaceState {
public:
    // True while the race controller that wrote this state is alive; every reading is empty without it.
    static bool Active() { return static_cast<bool>(owner); }
    static CarController* CurrentCar() { return Active() && carObject ? car : nullptr; }
    static GameState CurrentGameState() { return Active() ? gameState : GameState::Initializing; }
    // The car's world z at its last progress report, metres, in the world as it was before any shift of
    // the floating origin.
    static float DistanceTraveled() { return Active() ? distanceTraveled : 0.0f; }

    // Raised after every change of the game state; Initializing itself is never broadcast.
    static inline Engine::Event<GameState> OnGameStateChanged;
    // Raised at the end of every respawn; the race camera re-follows the car on it.
    static inline Engine::Event<> OnCarRespawn;

    // Requests to the race controller, answered before they return.
    static void RequestGameState(GameState state) { OnGameStateRequested.Raise(state); }
    static void RequestGameOver() { OnGameOverRequested.Raise(); }
    static void ReportCarProgress(float carZ) { OnCarProgress.Raise(carZ); }
    static inline Engine::Event<GameState> OnGameStateRequested;
    static inline Engine::Event<> OnGameOverRequested;
    // The car's progress report, every physics step while it races; the argument is its world z.
    static inline Engine::Event<float> OnCarProgress;
    // The player leaves the race for the garage: the race is over, though its scene stays for the loader.
    static inline Engine::Event<> OnRaceLeft;
    // The HUD's pause button and a controller's Start ask for the pause screen through this.
    static void RequestPause() { OnPauseRequested.Raise(); }
    static inline Engine::Event<> OnPauseRequested;

    // Written by the current race controller only.
    static void SetOwner(Engine::Object* controller) { owner = controller; }
    static bool OwnedBy(const Engine::Object* controller) { return owner && owner.Get() == controller; }
    // A template so that only the writer, which knows the car's type, needs its definition.
    template <class Car>
    static void SetCurrentCar(Car* value) {
        static_assert(std::is_same_v<std::remove_const_t<Car>, CarController>);
        carObject = value;
        car = value;
    }
    static void SetGameState(GameState value) { gameState = value; }
    static void SetDistanceTraveled(float value) { distanceTraveled = value; }

    // Back to no race: no owner, no listeners (tests, a fresh in-process run).
    static void ResetForTests();

private:
    static inline Engine::Ref<Engine::Object> owner;
    static inline Engine::Ref<Engine::Object> carObject;
    static inline CarController* car = nullptr;
    static inline GameState gameState = GameState::Initializing;
    static inline float distanceTraveled = 0.0f;
};

}  // namespace Korvane
