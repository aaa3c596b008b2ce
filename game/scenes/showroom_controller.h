// The car on display: stepping through the catalogue (no wrap-around), buying the car shown, its four
// statistic bars, and the catalogue index kept in the settings store for the next visit.
#pragma once

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/math/vector.h"

namespace Engine {
class Text;
}

namespace Korvane {

class CarController;
class MenuInterfaceController;
class UIStat;

class ShowroomController final : public Engine::Behaviour {
    ENGINE_COMPONENT(ShowroomController)
public:
    ShowroomController() = default;
    ShowroomController(const ShowroomController& other) = default;

    Engine::Ref<MenuInterfaceController> menuInterfaceController;
    Engine::Ref<UIStat> accelerationUIStat, topSpeedUIStat, handlingUIStat, brakingPowerUIStat;
    Engine::Ref<Engine::Text> carNameText;
    // Where the car stands (the turntable's centre).
    Engine::Vector3 stagePosition{};

    int CurrentCarIndex() const { return currentCarIndex; }
    // Also stores the index in the settings store and flushes it.
    void SetCurrentCarIndex(int value);
    CarController* CurrentCar() const { return currentCar.Get(); }

    void NextCar();
    void PreviousCar();
    void SelectCar(int index);
    void UnlockCar();
    void Customize();
    void Upgrade();
    void UpdateStatsUI();

    void Start() override;

private:
    Engine::Coroutine StartShowroom();

    int currentCarIndex = 0;
    Engine::Ref<CarController> currentCar;
};

}  // namespace Korvane
