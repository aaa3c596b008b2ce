// The traffic spawner of the race scene: owns the list of live traffic cars that other parts read.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Korvane {

class AICar;
class CarController;

class AICarsController final : public Engine::Behaviour {
    ENGINE_COMPONENT(AICarsController)
public:
    AICarsController() = default;
    AICarsController(const AICarsController& other);

    static AICarsController* Instance() { return instance.Get(); }

    // Live traffic cars in order of placement.
    std::vector<Engine::Ref<AICar>> AICars;
    int maxCarsCount = 50;

    // Once per race, in the race controller's Initializing, before terrain and road.
    void Initialize();
    void Add(AICar* car);
    void Remove(AICar* car);
    CarController* CurrentCar() const { return currentCar.Get(); }
    bool IsInitialized() const { return initialized; }

    void Awake() override;

private:
    static inline Engine::Ref<AICarsController> instance;
    Engine::Ref<CarController> currentCar;
    bool initialized = false;
};

}  // namespace Korvane
