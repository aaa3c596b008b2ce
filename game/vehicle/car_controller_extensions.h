// Questions about a car's gearing and upgrades: gear limits, the perfect-shift window, the next level to buy.
#pragma once

#include <cstdint>
#include <memory>

#include "game/vehicle/car_upgrade_product.h"

namespace Korvane {

class CarController;
class CarUpgradeStats;
class ITuning;

class CarControllerExtensions {
public:
    using Product = BuyableProducts::CarUpgradeProduct;

    // Top-speed fraction where the current gear ends.
    static float GetUpGearLimit(const CarController& car);
    // Top-speed fraction where the current gear begins.
    static float GetDownGearLimit(const CarController& car);
    // CurrentSpeed / TopSpeed, both km/h.
    static float GetRelativeSpeed(const CarController& car);
    // Speed inside the gear, scaled so that the gear's end reads 0.8; 0 when the gear has no end.
    static float GetCurrentRelativeToGearSpeedValue(const CarController& car);
    // Half width of the perfect-shift window; empty from gear 6 on.
    static float GetPerfectShiftZoneForCar(const CarController& car);
    // Without indulgence: the speed has reached the gear's end (the automatic gearbox shifts here).
    // With indulgence: inside the window the HUD paints as perfect. Never in the top gear.
    static bool IsPerfectShiftingTime(const CarController& car, bool withIndulgence = true);
    static bool IsDownGearTime(const CarController& car);
    // Revs that make a perfect start when the race turns to Playing: strictly inside the window. The
    // dial's green zone is the same window, so the needle is green exactly when a start would be perfect.
    static constexpr float kPerfectStartRevsLow = 0.4f;
    static constexpr float kPerfectStartRevsHigh = 0.52f;
    static bool IsPerfectStartRevs(float revs);

    // The next level to buy, or null at the end of the list. `stats` defaults to the car's own tables.
    static Product* GetNextEngineUpgrade(const CarController& car, CarUpgradeStats* stats = nullptr);
    static Product* GetNextAccelerationUpgrade(const CarController& car, CarUpgradeStats* stats = nullptr);
    static Product* GetNextTopSpeedUpgrade(const CarController& car, CarUpgradeStats* stats = nullptr);
    static Product* GetNextHandlingUpgrade(const CarController& car, CarUpgradeStats* stats = nullptr);
    static Product* GetNextBrakesPowerUpgrade(const CarController& car, CarUpgradeStats* stats = nullptr);
    static bool IsMaxEngineUpgradeLevel(const CarController& car, CarUpgradeStats* stats = nullptr);
    static bool IsMaxHandlingUpgradeLevel(const CarController& car, CarUpgradeStats* stats = nullptr);
    static bool IsMaxBrakesPowerUpgradeLevel(const CarController& car, CarUpgradeStats* stats = nullptr);

    // The car's paint, unique paint or wheel tuning with that id, in that order; null when none.
    static std::shared_ptr<ITuning> GetTuningWithId(const CarController* car, uint16_t id);
};

}  // namespace Korvane
