// The ground beside the road. The race controller brings it up and hands it the car's progress.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/shared/game_types.h"

namespace Korvane {

class TerrainGenerator final : public Engine::Behaviour {
    ENGINE_COMPONENT(TerrainGenerator)
public:
    static TerrainGenerator* Instance() { return instance.Get(); }

    // Scene-set; replaced by the selected road's terrain at initialisation.
    TerrainType terrainType = TerrainType::desert;
    int drawDistance = 10;

    // Once per race, after the traffic spawner and before the road.
    void InitializeTerrain();
    // Every physics step: the metres the car covered since the last one.
    void UpdateSystem(float amount);
    float LocalDistanceTraveled() const { return localDistanceTraveled; }

    void Awake() override;

private:
    static inline Engine::Ref<TerrainGenerator> instance;
    float localDistanceTraveled = 0.0f;
};

}  // namespace Korvane
