// The garage's screen: which panel shows, the coin balance, the lock and price of the car on display, and
// the way to the prize wheel.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"

namespace Engine {
class GameObject;
class Text;
}  // namespace Engine

namespace Korvane {

class CarController;
class CustomizationController;
class UpgradeController;
class ShowroomController;

class MenuInterfaceController final : public Engine::Behaviour {
    ENGINE_COMPONENT(MenuInterfaceController)
public:
    MenuInterfaceController() = default;
    MenuInterfaceController(const MenuInterfaceController& other) = default;

    static constexpr int64_t kCheatFunds = 50000;

    static MenuInterfaceController* Instance() { return instance.Get(); }

    Engine::Ref<Engine::GameObject> mainPanel, showroomPanel;
    Engine::Ref<CustomizationController> customizationPanel;
    Engine::Ref<UpgradeController> upgradePanel;
    Engine::Ref<ShowroomController> showroom;
    Engine::Ref<Engine::GameObject> lockPanel, unlockButton, wheelspinOnlyText, optionsPanel;
    Engine::Ref<Engine::Text> unlockValueText, fundsValueText;
    // Shown over the garage by the settings button.
    Engine::Ref<Engine::GameObject> settingsPanel;

    void GoToMain(bool playSound);
    void GoToShowroom();
    void HideShowroomPanel();
    void SetCarLock(bool value, int64_t price, bool isDisableToBuy);
    void UpdateFundsUI(bool withoutAnimation);
    void FundsWarning();
    void GoToCustomization(CarController* target);
    void GoToUpgrade(CarController* target);
    void ExitCustomization();
    void ExitUpgrade();
    void ShowSettings(bool shown);
    // A developer cheat: the developer panel calls it, no player's screen offers it.
    void AddFunds();
    void WheelSpin();

    void Awake() override;
    void Start() override;

private:
    Engine::Coroutine OpenWheelSpin();

    static inline Engine::Ref<MenuInterfaceController> instance;
};

}  // namespace Korvane
