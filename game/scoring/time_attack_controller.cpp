/*
 * Counts down frame time after StartCount and requests the game over at zero, clearing isCounting
 * first so that one start makes one request.
 */
#include "game/scoring/time_attack_controller.h"

#include "engine/core/time.h"
#include "game/shared/race_state.h"

namespace Korvane {

void TimeAttackController::Awake() { instance = this; }

void TimeAttackController::StartCount() {
    timeLeft = kRaceSeconds;
    isCounting = true;
}

void TimeAttackController::Update() {
    if (!isCounting) return;
    timeLeft -= Engine::Time::deltaTime();
    if (timeLeft > 0.0f) return;
    isCounting = false;
    RaceState::RequestGameOver();
}

}  // namespace Korvane
