/*
 * Watches the player's car each frame and, past shiftDistance, shifts the world origin back along
 * z by a chosen boundary. The boundary is the start of the oldest road segment, or a multiple of
 * kFallbackStep without one.
 */
#include "game/flow/floating_origin.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/core/world_origin.h"
#include "game/flow/gameplay_controller.h"
#include "game/vehicle/car_controller.h"
#include "game/world/road_generator.h"

namespace Korvane {
namespace {

constexpr float kFallbackStep = 100.0f;

}  // namespace

void FloatingOrigin::Update() {
    const GameplayController* race = GameplayController::Instance();
    const CarController* car = race ? race->CurrentCar() : nullptr;
    if (!car || car->transform()->position().z < shiftDistance) return;

    // Rounds down to a full step: a car at z = 2,345 gives 2,300 and ends up at 45.
    float boundary = std::floor(car->transform()->position().z / kFallbackStep) * kFallbackStep;
    if (const RoadGenerator* road = RoadGenerator::Instance(); road && !road->Segments().empty())
        if (const RoadSegment* oldest = road->Segments().front().Get()) boundary = oldest->transform()->position().z;
    // An oldest segment at or behind zero leaves nothing to take back; shifting by it would not
    // bring the car nearer.
    if (boundary <= 0.0f) return;
    Engine::WorldOrigin::Shift({0.0f, 0.0f, -boundary});
    ++shiftCount;
}

}  // namespace Korvane
