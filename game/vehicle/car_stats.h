// The fixed statistics of one car, set per car in its template.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "game/shared/scriptable_tuning.h"
#include "game/shared/game_types.h"

namespace Korvane {

// Keeps one car's base figures next to the figures it has when fully upgraded, along with its body
// measures and the tunings on offer for it. The class calculates nothing: the getters hand back
// the fields as they stand, and the fields stay public so that they can be filled from outside.
// CarUpgradeStats refers to this component from its upgrade tables, and GearChanger reads the
// gearbox field to bound its selection.
class CarStats final : public Engine::Component {
    ENGINE_COMPONENT(CarStats)
public:
    CarStats();

    std::string id;  // the key of the car's profile record
    std::string carName = "Unknown";
    int64_t price = 0;
    float acceleration = 15.0f;
    float secondsTo100 = 12.0f;
    float topSpeed = 120.0f;  // km/h
    float handling = 4.0f;
    float brakingPower = 20.0f;
    // The fully upgraded figures are stored, not derived from the base ones, so a change to a base
    // value here leaves them as they were.
    float fullyUpgradedAcceleration = 20.0f;
    float fullyUpgradedSecondsTo100 = 20.0f;
    float fullyUpgradedTopSpeed = 150.0f;
    float fullyUpgradedHandling = 10.0f;
    float fullyUpgradedBrakingPower = 40.0f;
    // GearChanger clamps its selection to -1 through gearbox - 1, so the default of 5 allows -1 to
    // 4.
    int gearbox = 5;
    float distanceToFrontWheels = 1.255f;
    float distanceToBackWheels = 1.255f;
    float bodyWidth = 2.1f;
    Engine::Color defaultColor{0, 0, 0, 0};
    TuningId defaultWheels = TuningId::None;
    float wheelScale = 0.9f;
    // The getters' const covers the list only: a caller can't add or remove entries, but can still
    // change the tuning an entry points to, for everyone who shares it.
    std::vector<std::shared_ptr<PaintScriptableTuning>> paintTuning;
    std::vector<std::shared_ptr<UniquePaintScriptableTuning>> uniquePaintTuning;
    std::vector<std::shared_ptr<WheelScriptableTuning>> wheelsTuning;

    // Returned by reference, as the tuning lists are: copy the result if it must outlive this
    // component.
    const std::string& Id() const { return id; }
    const std::string& CarName() const { return carName; }
    int64_t Price() const { return price; }
    float Acceleration() const { return acceleration; }
    float SecondsTo100() const { return secondsTo100; }
    float TopSpeed() const { return topSpeed; }
    float Handling() const { return handling; }
    float BrakingPower() const { return brakingPower; }
    float FullyUpgradedAcceleration() const { return fullyUpgradedAcceleration; }
    float FullyUpgradedSecondsTo100() const { return fullyUpgradedSecondsTo100; }
    float FullyUpgradedTopSpeed() const { return fullyUpgradedTopSpeed; }
    float FullyUpgradedHandling() const { return fullyUpgradedHandling; }
    float FullyUpgradedBrakingPower() const { return fullyUpgradedBrakingPower; }
    int Gearbox() const { return gearbox; }
    float DistanceToFrontWheels() const { return distanceToFrontWheels; }
    float DistanceToBackWheels() const { return distanceToBackWheels; }
    float BodyWidth() const { return bodyWidth; }
    Engine::Color DefaultColor() const { return defaultColor; }
    TuningId DefaultWheels() const { return defaultWheels; }
    float WheelsScale() const { return wheelScale; }
    const std::vector<std::shared_ptr<PaintScriptableTuning>>& PaintTuning() const { return paintTuning; }
    const std::vector<std::shared_ptr<UniquePaintScriptableTuning>>& UniquePaintTuning() const { return uniquePaintTuning; }
    const std::vector<std::shared_ptr<WheelScriptableTuning>>& WheelsTuning() const { return wheelsTuning; }

    // A fresh identifier in the 36-character hyphenated hexadecimal form.
    static std::string NewId();
};

}  // namespace Korvane
