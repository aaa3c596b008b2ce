// The upgrade tables of one car. Level L of a list means its first L items are bought and item L - 1
// is in force; item L is the next to buy.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/vehicle/car_stats.h"
#include "game/vehicle/car_upgrade_product.h"

namespace Korvane {

class CarUpgradeStats final : public Engine::Behaviour {
    ENGINE_COMPONENT(CarUpgradeStats)
public:
    using Product = BuyableProducts::CarUpgradeProduct;

    Engine::Ref<CarStats> carStats;
    std::vector<Product> engineUpgrades;
    std::vector<Product> accelerationUpgrades;
    std::vector<Product> secondsTo100Upgrades;
    std::vector<Product> topSpeedUpgrade;
    std::vector<Product> handlingUpgrades;
    std::vector<Product> brakingPowerUpgrades;

    std::vector<Product>& EngineUpgrades() { return engineUpgrades; }
    std::vector<Product>& AccelerationUpgrades() { return accelerationUpgrades; }
    std::vector<Product>& SecondsTo100() { return secondsTo100Upgrades; }
    std::vector<Product>& TopSpeedUpgrade() { return topSpeedUpgrade; }
    std::vector<Product>& HandlingUpgrades() { return handlingUpgrades; }
    std::vector<Product>& BrakingPowerUpgrades() { return brakingPowerUpgrades; }
    const std::vector<Product>& EngineUpgrades() const { return engineUpgrades; }
    const std::vector<Product>& HandlingUpgrades() const { return handlingUpgrades; }
    const std::vector<Product>& BrakingPowerUpgrades() const { return brakingPowerUpgrades; }

    void OnDestroy() override { carStats = nullptr; }
};

}  // namespace Korvane
