#include "game/vehicle/car_lamps.h"

#include "engine/core/game_object.h"
#include "game/flow/gameplay_controller.h"
#include "game/flow/static_data.h"
#include "game/vehicle/car_controller.h"

namespace Korvane {

bool LampsLitOnThisRoad() { return StaticData::TerrainType == TerrainType::cityNight; }

void PlayerBackLights::Awake() { spriteRenderer = GetComponent<Engine::SpriteRenderer>(); }

void PlayerBackLights::Start() {
    Refresh();
    stateToken = GameplayController::OnGameStateChanged.Subscribe([this](GameState) { Refresh(); });
}

void PlayerBackLights::OnDestroy() {
    if (stateToken) GameplayController::OnGameStateChanged.Unsubscribe(stateToken);
    stateToken = 0;
}

// The garage has no race controller: its showroom car keeps its lamps dark.
void PlayerBackLights::Refresh() {
    if (Engine::SpriteRenderer* sprite = spriteRenderer.Get())
        sprite->enabled = LampsLitOnThisRoad() && GameplayController::Instance() != nullptr;
}

void TailLight::Start() {
    Refresh();
    stateToken = GameplayController::OnGameStateChanged.Subscribe([this](GameState) { Refresh(); });
}

void TailLight::OnDestroy() {
    if (stateToken) GameplayController::OnGameStateChanged.Unsubscribe(stateToken);
    stateToken = 0;
}

void TailLight::Refresh() { gameObject()->SetActive(LampsLitOnThisRoad()); }

void ThirdBrakeLight::Awake() {
    spriteRenderer = GetComponent<Engine::SpriteRenderer>();
    if (spriteRenderer) spriteRenderer->enabled = false;
}

void ThirdBrakeLight::Update() {
    GameplayController* race = GameplayController::Instance();
    Engine::SpriteRenderer* sprite = spriteRenderer.Get();
    if (!LampsLitOnThisRoad() || !race || !sprite) return;
    const CarController* car = race->CurrentCar();
    sprite->enabled = car && car->BrakeInput() == 1.0f;
}

}  // namespace Korvane
