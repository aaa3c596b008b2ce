#include "game/world/road_generator.h"

namespace Korvane {

void RoadGenerator::Awake() { instance = this; }

void RoadGenerator::InitializeRoad() { localDistanceTraveled = 0.0f; }

void RoadGenerator::UpdateSystem(float amount) { localDistanceTraveled += amount; }

}  // namespace Korvane
