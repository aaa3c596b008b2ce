/*
 * Answers questions about a car's gearing, upgrades and tunings from the car's current values, and
 * keeps no state of its own. The gear tests compare relative speed with the distribution curve at
 * the current gear's two ends; CarController's automatic gearbox asks the down test first, then
 * the strict up test. The upgrade queries all go through two templates that take a table and its
 * level field as member pointers.
 */
#include "game/vehicle/car_controller_extensions.h"

#include <algorithm>
#include <vector>

#include "game/shared/tuning_interfaces.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_stats.h"
#include "game/vehicle/car_upgrade_stats.h"
#include "game/vehicle/drive_curves.h"

namespace Korvane {

namespace {

using Product = CarControllerExtensions::Product;

// Gears count from 0, so gear g spans g/gears to (g + 1)/gears on the curve's input: with 5 gears,
// gear 2 runs from 0.4 to 0.6. A car without stats counts as having one gear.
float GearFraction(const CarController& car, int gear) {
    const int gears = car.Stats() ? car.Stats()->gearbox : 1;
    return static_cast<float>(gear) / static_cast<float>(gears);
}

bool IsTopGear(const CarController& car) {
    const int gears = car.Stats() ? car.Stats()->gearbox : 1;
    return car.CurrentGear() >= gears - 1;
}

// Tables passed by the caller win over the car's own; the result can still be null, so callers
// check it.
CarUpgradeStats* TablesOf(const CarController& car, CarUpgradeStats* stats) {
    return stats ? stats : car.UpgradeStats();
}

// The level is the number of upgrades bought, which makes it the index of the next one: in a list
// of 3, level 2 gives the last entry and level 3 gives null. The pointer leads into the vector
// itself and dies if the vector reallocates.
Product* NextOf(std::vector<Product>& list, int level) {
    if (level >= static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<size_t>(std::max(level, 0))];
}

template <class Level>
Product* Next(const CarController& car, CarUpgradeStats* stats, std::vector<Product> CarUpgradeStats::*list, Level level) {
    CarUpgradeStats* tables = TablesOf(car, stats);
    if (!tables || !car.UserCarData()) return nullptr;
    return NextOf(tables->*list, (*car.UserCarData()).*level);
}

// A car without tables or record has nothing left to buy.
template <class Level>
bool IsMax(const CarController& car, CarUpgradeStats* stats, std::vector<Product> CarUpgradeStats::*list, Level level) {
    // Without tables the length is 0, so level 0 already counts as the maximum. A missing record
    // is read as level 0.
    CarUpgradeStats* tables = TablesOf(car, stats);
    const int length = tables ? static_cast<int>((tables->*list).size()) : 0;
    const int bought = car.UserCarData() ? (*car.UserCarData()).*level : 0;
    return bought >= length;
}

// Ids are compared after narrowing to 16 bits, and the first match wins. Null entries are skipped.
template <class T>
std::shared_ptr<ITuning> Find(const std::vector<std::shared_ptr<T>>& list, uint16_t id) {
    for (const auto& tuning : list)
        if (tuning && static_cast<uint16_t>(tuning->Id()) == id) return tuning;
    return nullptr;
}

}  // namespace

float CarControllerExtensions::GetUpGearLimit(const CarController& car) {
    return DriveCurves::GearsDistribution(GearFraction(car, car.CurrentGear() + 1));
}

float CarControllerExtensions::GetDownGearLimit(const CarController& car) {
    return DriveCurves::GearsDistribution(GearFraction(car, car.CurrentGear()));
}

float CarControllerExtensions::GetRelativeSpeed(const CarController& car) { return car.CurrentSpeed() / car.TopSpeed(); }

float CarControllerExtensions::GetCurrentRelativeToGearSpeedValue(const CarController& car) {
    const float limit = GetUpGearLimit(car);
    if (limit <= 0.0f) return 0.0f;
    // With a gear end of 0.5, a relative speed of 0.25 reads 0.4 and one of 0.5 reads 0.8.
    return 0.8f * GetRelativeSpeed(car) / limit;
}

float CarControllerExtensions::GetPerfectShiftZoneForCar(const CarController& car) {
    // The zone shrinks by 0.007 per gear: 0.042 in gear 0, 0.035 in gear 1, 0.007 in gear 5.
    return 0.035f - 0.007f * static_cast<float>(car.CurrentGear() - 1);
}

bool CarControllerExtensions::IsPerfectShiftingTime(const CarController& car, bool withIndulgence) {
    if (IsTopGear(car)) return false;
    if (!withIndulgence) {
        // The same test as "the scaled value has reached 0.8", without the rounding of the scaling, so a car
        // exactly at the gear's end shifts.
        const float limit = GetUpGearLimit(car);
        // The check for a positive limit keeps a standing car from passing 0 >= 0 when the gear
        // has no end.
        return limit > 0.0f && GetRelativeSpeed(car) >= limit;
    }
    const float r = GetCurrentRelativeToGearSpeedValue(car);
    const float zone = GetPerfectShiftZoneForCar(car);
    // In gear 1 the window runs from 0.765 up to but not including 0.835, so it reaches a little
    // past the gear's end. A negative zone puts the lower bound above the upper, and no speed
    // passes.
    return r >= 0.8f - zone && r < 0.8f + zone;
}

bool CarControllerExtensions::IsPerfectStartRevs(float revs) {
    return revs > kPerfectStartRevsLow && revs < kPerfectStartRevsHigh;
}

// Gear 0 and gear -1 never shift down. The start of a gear is the same curve value as the end of
// the one below, and this test is strict while the upshift accepts equality, so a car shifted up
// exactly at the limit does not drop straight back.
bool CarControllerExtensions::IsDownGearTime(const CarController& car) {
    return car.CurrentGear() > 0 && GetRelativeSpeed(car) < GetDownGearLimit(car);
}

// The table and the level field must belong to the same upgrade: the tables share one type, so the
// compiler would accept a mismatched pair here and in the queries below.
Product* CarControllerExtensions::GetNextEngineUpgrade(const CarController& car, CarUpgradeStats* stats) {
    return Next(car, stats, &CarUpgradeStats::engineUpgrades, &UserCarData::EngineUpgradeLevel);
}

Product* CarControllerExtensions::GetNextAccelerationUpgrade(const CarController& car, CarUpgradeStats* stats) {
    return Next(car, stats, &CarUpgradeStats::accelerationUpgrades, &UserCarData::AccelerationUpgradeLevel);
}

Product* CarControllerExtensions::GetNextTopSpeedUpgrade(const CarController& car, CarUpgradeStats* stats) {
    return Next(car, stats, &CarUpgradeStats::topSpeedUpgrade, &UserCarData::TopSpeedUpgradeLevel);
}

Product* CarControllerExtensions::GetNextHandlingUpgrade(const CarController& car, CarUpgradeStats* stats) {
    return Next(car, stats, &CarUpgradeStats::handlingUpgrades, &UserCarData::HandlingUpgradeLevel);
}

Product* CarControllerExtensions::GetNextBrakesPowerUpgrade(const CarController& car, CarUpgradeStats* stats) {
    return Next(car, stats, &CarUpgradeStats::brakingPowerUpgrades, &UserCarData::BrakingPowerUpgradeLevel);
}

bool CarControllerExtensions::IsMaxEngineUpgradeLevel(const CarController& car, CarUpgradeStats* stats) {
    return IsMax(car, stats, &CarUpgradeStats::engineUpgrades, &UserCarData::EngineUpgradeLevel);
}

bool CarControllerExtensions::IsMaxHandlingUpgradeLevel(const CarController& car, CarUpgradeStats* stats) {
    return IsMax(car, stats, &CarUpgradeStats::handlingUpgrades, &UserCarData::HandlingUpgradeLevel);
}

bool CarControllerExtensions::IsMaxBrakesPowerUpgradeLevel(const CarController& car, CarUpgradeStats* stats) {
    return IsMax(car, stats, &CarUpgradeStats::brakingPowerUpgrades, &UserCarData::BrakingPowerUpgradeLevel);
}

// An id present in several lists resolves to the earliest list searched, so a paint hides a wheel
// tuning with the same id.
std::shared_ptr<ITuning> CarControllerExtensions::GetTuningWithId(const CarController* car, uint16_t id) {
    if (!car || !car->Stats()) return nullptr;
    const CarStats& stats = *car->Stats();
    if (auto found = Find(stats.paintTuning, id)) return found;
    if (auto found = Find(stats.uniquePaintTuning, id)) return found;
    return Find(stats.wheelsTuning, id);
}

}  // namespace Korvane
