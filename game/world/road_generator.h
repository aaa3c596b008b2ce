// The endless road of the race scene. The race controller brings it up and hands it the car's progress.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Korvane {

class RoadGenerator final : public Engine::Behaviour {
    ENGINE_COMPONENT(RoadGenerator)
public:
    static RoadGenerator* Instance() { return instance.Get(); }

    int drawDistance = 20;
    float guardRailsCoverage = 0.5f;
    int laneChanging = 5;

    // Once per race, after the traffic spawner and the terrain.
    void InitializeRoad();
    // Every physics step: the metres the car covered since the last one.
    void UpdateSystem(float amount);
    float LocalDistanceTraveled() const { return localDistanceTraveled; }

    void Awake() override;

private:
    static inline Engine::Ref<RoadGenerator> instance;
    float localDistanceTraveled = 0.0f;
};

}  // namespace Korvane
