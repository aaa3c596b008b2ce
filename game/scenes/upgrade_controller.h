// The upgrade screen: the car's engine, handling and braking levels with the next level's price, bought
// one level at a time.
#pragma once

#include "engine/core/component.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Korvane {

class CarController;
class CarUpgradeStats;
class UIStat;

// Works on one car at a time, set by Enter. The public references are filled in by whoever builds
// the screen; Enter skips a missing bar, button, label or level text.
class UpgradeController final : public Engine::Behaviour {
    ENGINE_COMPONENT(UpgradeController)
public:
    UpgradeController() = default;
    UpgradeController(const UpgradeController& other) = default;

    // Takes the place of the price once there is no next level.
    static constexpr const char* kMaxLevelText = "MAX_LEVEL";

    // The controller that woke last; null before the first one wakes.
    static UpgradeController* Instance() { return instance.Get(); }

    Engine::Ref<Engine::Button> upgradeEngineButton, upgradeAccelerationButton, upgradeTopSpeedButton,
        upgradeHandlingButton, upgradeBrakingPowerButton;
    Engine::Ref<Engine::Text> upgradeEngineLabel, upgradeAccelerationLabel, upgradeTopSpeedLabel, upgradeHandlingLabel,
        upgradeBrakingPowerLabel;
    Engine::Ref<UIStat> accelerationUIStat, topSpeedUIStat, handlingUIStat, brakingPowerUIStat;
    Engine::Ref<Engine::Text> carNameText, fundsValueText;
    // "Level 2 / 5" beside each row.
    Engine::Ref<Engine::Text> engineLevelText, handlingLevelText, brakingPowerLevelText;

    CarController* CurrentCar() const { return currentCar.Get(); }

    // Also redraws the screen after a change to the same car, as Buy does.
    void Enter(CarController* target);
    void Exit();
    void UpgradeEngine();
    void UpgradeHandling();
    void UpgradeBrakesPower();
    void UpdateFundsUI(bool withoutAnimation);
    void FundsWarning();

    void Awake() override;
    void OnEnable() override;

private:
    // Buy takes whatever is neither Engine nor Handling as BrakingPower, so a new kind needs a
    // branch in both of its choices.
    enum class Kind { Engine, Handling, BrakingPower };
    void Buy(Kind kind);

    static inline Engine::Ref<UpgradeController> instance;
    Engine::Ref<CarController> currentCar;
    // Taken from the car by Enter. A null target leaves the old lists here, but Buy stops before
    // reading them.
    Engine::Ref<CarUpgradeStats> carUpgradeStats;
    int soundIndex = 0;
};

}  // namespace Korvane
