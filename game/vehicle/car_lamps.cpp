/*
 * Switches the rear lamps by terrain, race state and brake input. Back lights and tail lights
 * refresh at start and on each game-state change, while the third brake light polls every frame.
 */
#include "game/vehicle/car_lamps.h"

#include "engine/core/game_object.h"
#include "game/shared/race_state.h"
#include "game/shared/static_data.h"
#include "game/vehicle/car_controller.h"

namespace Korvane {

bool LampsLitOnThisRoad() { return StaticData::TerrainType == TerrainType::cityNight; }

void PlayerBackLights::Awake() { spriteRenderer = GetComponent<Engine::SpriteRenderer>(); }

void PlayerBackLights::Start() {
    Refresh();
    stateSubscription = RaceState::OnGameStateChanged.Listen([this](GameState) { Refresh(); });
}

// The garage has no race controller: its showroom car keeps its lamps dark.
void PlayerBackLights::Refresh() {
    if (Engine::SpriteRenderer* sprite = spriteRenderer.Get())
        sprite->enabled = LampsLitOnThisRoad() && RaceState::Active();
}

void TailLight::Start() {
    Refresh();
    stateSubscription = RaceState::OnGameStateChanged.Listen([this](GameState) { Refresh(); });
}

// This switches the whole object, so later refreshes come from the subscription, not from an
// update of its own.
void TailLight::Refresh() { gameObject()->SetActive(LampsLitOnThisRoad()); }

void ThirdBrakeLight::Awake() {
    spriteRenderer = GetComponent<Engine::SpriteRenderer>();
    if (spriteRenderer) spriteRenderer->enabled = false;
}

void ThirdBrakeLight::Update() {
    Engine::SpriteRenderer* sprite = spriteRenderer.Get();
    // Returning early leaves the sprite as it was, which is dark from Awake until a first braking
    // frame.
    if (!LampsLitOnThisRoad() || !RaceState::Active() || !sprite) return;
    const CarController* car = RaceState::CurrentCar();
    // Exact comparison fits because CarController::Brake stores exactly 1 or 0.
    sprite->enabled = car && car->BrakeInput() == 1.0f;
}

}  // namespace Korvane
