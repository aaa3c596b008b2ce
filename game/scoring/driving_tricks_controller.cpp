#include "game/scoring/driving_tricks_controller.h"

#include "game/flow/gameplay_controller.h"
#include "game/flow/static_data.h"
#include "game/traffic/ai_cars_controller.h"
#include "game/vehicle/car_controller.h"

namespace Korvane {

DrivingTricksController::DrivingTricksController(const DrivingTricksController& other)
    : Behaviour(other), playerCar(other.playerCar) {}

void DrivingTricksController::Awake() { instance = this; }

void DrivingTricksController::Initialize() {
    auto* race = GameplayController::Instance();
    playerCar = race ? race->CurrentCar() : nullptr;
    if (StaticData::CurrentGameMode() == GameMode::FreeRoaming) return;
    auto* spawner = AICarsController::Instance();
    aiCars = spawner ? &spawner->AICars : nullptr;
}

}  // namespace Korvane
