// Trick points of a race: close calls, double close calls, close passes, perfect shifts and speed points.
// Nothing runs in free roaming.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace Korvane {

class AICar;
class CarController;

class DrivingTricksController final : public Engine::Behaviour {
    ENGINE_COMPONENT(DrivingTricksController)
public:
    DrivingTricksController() = default;
    DrivingTricksController(const DrivingTricksController& other);

    static DrivingTricksController* Instance() { return instance.Get(); }

    Engine::Event<> OnCloseCallComboStart;
    Engine::Event<> OnCloseCallComboEnd;
    Engine::Event<int> OnCloseCallComboMultiplierChanged;
    Engine::Event<> OnClosePassComboStart;
    Engine::Event<> OnClosePassComboEnd;
    Engine::Event<int> OnClosePassComboMultiplierChanged;

    CarController* PlayerCar() const { return playerCar.Get(); }
    // The spawner's live list, shared; null without traffic.
    const std::vector<Engine::Ref<AICar>>* AICars() const { return aiCars; }

    // Once per race, in the race controller's Initializing: takes the player's car and, outside free
    // roaming, the traffic list.
    void Initialize();

    void Awake() override;

private:
    static inline Engine::Ref<DrivingTricksController> instance;

    Engine::Ref<CarController> playerCar;
    const std::vector<Engine::Ref<AICar>>* aiCars = nullptr;
};

}  // namespace Korvane
