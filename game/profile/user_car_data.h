// One owned car in the save file. Cars in the garage hold the same object that sits in the profile's list,
// so a change made on the car is saved by the next save without copying.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "game/shared/game_types.h"

namespace Korvane {

struct UserCarData {
    UserCarData() = default;
    explicit UserCarData(std::string carId) : id(std::move(carId)) {}

    std::string id;
    std::string baseMaterial;
    std::vector<uint16_t> BuyedTuningIds;
    int EngineUpgradeLevel = 0;
    int AccelerationUpgradeLevel = 0;
    int TopSpeedUpgradeLevel = 0;
    int HandlingUpgradeLevel = 0;
    int BrakingPowerUpgradeLevel = 0;
    Engine::Vector3 Color{0, 0, 0};
    uint16_t CurrentPaintTuning = kTuningNeverChosen;
    uint16_t CurrentWheels = kTuningNeverChosen;
};

}  // namespace Korvane
