/*
 * Returns the shared race to its ownerless starting values, so another run in the same process
 * does not inherit the earlier car.
 */
#include "game/shared/race_state.h"

namespace Korvane {

void RaceState::ResetForTests() {
    owner = nullptr;
    carObject = nullptr;
    car = nullptr;
    gameState = GameState::Initializing;
    distanceTraveled = 0.0f;
    OnGameStateChanged.Clear();
    OnCarRespawn.Clear();
    OnGameStateRequested.Clear();
    OnGameOverRequested.Clear();
    OnCarProgress.Clear();
    OnPauseRequested.Clear();
}

}  // namespace Korvane
