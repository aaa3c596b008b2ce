#include "game/traffic/ai_cars_controller.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/log.h"
#include "game/flow/gameplay_controller.h"
#include "game/traffic/ai_car.h"
#include "game/vehicle/car_controller.h"

namespace Korvane {

AICarsController::AICarsController(const AICarsController& other)
    : Behaviour(other), AICars(other.AICars), maxCarsCount(other.maxCarsCount), currentCar(other.currentCar) {}

void AICarsController::Awake() { instance = this; }

void AICarsController::Initialize() {
    try {
        auto* race = GameplayController::Instance();
        currentCar = race ? race->CurrentCar() : nullptr;
        AICars.clear();
        initialized = true;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("AI init failed with error: ") + e.what());
    }
}

void AICarsController::Add(AICar* car) { AICars.emplace_back(car); }

void AICarsController::Remove(AICar* car) {
    std::erase_if(AICars, [car](const Engine::Ref<AICar>& c) { return !c || c.Get() == car; });
}

}  // namespace Korvane
