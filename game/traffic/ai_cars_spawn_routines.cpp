// The two spawn routines of the traffic spawner. They interleave only at their waits.
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "game/traffic/ai_car.h"
#include "game/traffic/ai_cars_controller.h"
#include "game/vehicle/car_controller.h"
#include "game/world/road_generator.h"
#include "game/world/roads_extensions.h"

namespace Korvane {
namespace {

constexpr float kMinPlayerSpeedKmh = 3.0f;
constexpr float kAfterIntervalWait = 0.02f;
const Engine::Vector3 kCheckLineHalfExtents{15.0f, 1.5f, 3.0f};
// Compared with a draw from 0 to 100, so 40 of 101 values, roughly two in five attempts, place
// nothing.
constexpr int kSkipAttemptBelow = 40;
constexpr int kOppositeSegmentOffset = 2;

}  // namespace

RoadSegment* AICarsController::SpawnSegment(int forwardOffset) const {
    auto* road = RoadGenerator::Instance();
    CarController* player = currentCar.Get();
    if (!road || !player) return nullptr;
    const auto& segments = road->Segments();
    // With the player at z 200 and an offset of 50, the segment nearest z 250 is the start, and
    // forwardOffset counts on from there.
    RoadSegment* nearest = RoadsExtensions::GetNearestSegment(segments, player->transform()->position().z + spawnZPositionOffset);
    return nearest ? RoadsExtensions::GetSegmentWithForwardOffset(segments, nearest, forwardOffset) : nullptr;
}

// Needs a live currentCar. The buffer holds one collider because a single hit already answers the
// question.
bool AICarsController::CheckLineBlocked() {
    const Engine::Vector3 c = currentCar->transform()->position() + Engine::Vector3::forward() * spawnZPositionOffset;
    return Engine::Physics::OverlapBoxNonAlloc(c, kCheckLineHalfExtents, castResult.data(), static_cast<int>(castResult.size()),
                                               Engine::Quaternion::identity(), 1 << AICar::kTrafficLayer) > 0;
}

// The cap and the player's speed are tested only before an interval starts, and time spent in
// those pauses does not count towards it. If the player's car disappears, the speed wait lets go,
// so the routine reaches its exit.
Engine::Coroutine AICarsController::SameLaneSpawnRoutine() {
    Engine::Random& random = Engine::Random::Global();
    float interval = random.Range(minSameLaneCarSpawn, maxSameLaneCarSpawn);
    float elapsed = 0.0f;
    for (;;) {
        while (static_cast<int>(AICars.size()) >= maxCarsCount) co_await Engine::WaitForNextFrame();
        while (currentCar && currentCar->CurrentSpeed() < kMinPlayerSpeedKmh) co_await Engine::WaitForNextFrame();
        while (elapsed < interval) {
            elapsed += Engine::Time::deltaTime();
            co_await Engine::WaitForNextFrame();
        }
        // Drawn from the bounds as they are now, so a ramp step affects the next interval and not
        // one already running.
        interval = random.Range(minSameLaneCarSpawn, maxSameLaneCarSpawn);
        elapsed = 0.0f;
        co_await Engine::WaitForSeconds(kAfterIntervalWait);
        if (!currentCar) co_return;

        co_await SpawnWave(false, 0);
        if (!currentCar) co_return;
    }
}

// Unlike the same-direction routine this one ignores maxCarsCount. Its waves start two segments
// further on.
Engine::Coroutine AICarsController::OppositeLaneSpawnRoutine() {
    Engine::Random& random = Engine::Random::Global();
    float interval = random.Range(minOppositeLaneCarSpawn, maxOppositeLaneCarSpawn);
    float elapsed = 0.0f;
    for (;;) {
        while (currentCar && currentCar->CurrentSpeed() < kMinPlayerSpeedKmh) co_await Engine::WaitForNextFrame();
        while (elapsed < interval) {
            elapsed += Engine::Time::deltaTime();
            co_await Engine::WaitForNextFrame();
        }
        interval = random.Range(minOppositeLaneCarSpawn, maxOppositeLaneCarSpawn);
        elapsed = 0.0f;
        co_await Engine::WaitForSeconds(kAfterIntervalWait);
        if (!currentCar) co_return;

        co_await SpawnWave(true, kOppositeSegmentOffset);
        if (!currentCar) co_return;
    }
}

// One wave of placements ahead of the player. It waits between placements, so the segment may be recycled
// meanwhile; it ends early when the player is gone.
Engine::Coroutine AICarsController::SpawnWave(bool opposite, int segmentOffset) {
    Engine::Random& random = Engine::Random::Global();
    // Held as a Ref because the segment may vanish during the waits. It then reads as null,
    // InstantiateAICar refuses, and the remaining attempts pass without a car.
    const Engine::Ref<RoadSegment> segment = SpawnSegment(segmentOffset);
    if (!segment) co_return;
    // Fixed once for the wave, so later cars are placed relative to where the player was at its
    // start.
    const Engine::Vector3 c = currentCar->transform()->position() + Engine::Vector3::forward() * spawnZPositionOffset;
    if (CheckLineBlocked()) co_return;
    // The upper bound is exclusive and lanes of both directions count: four lanes give 0 to 3
    // attempts, a single lane none.
    const int attempts = random.Range(0, static_cast<int>(segment->Lanes.size()));
    for (int i = 0; i < attempts; ++i) {
        if (random.Range(0, 101) < kSkipAttemptBelow) continue;
        AICar* car = InstantiateAICar(opposite, 0, segment.Get());
        if (!car) continue;
        Engine::Transform* t = car->transform();
        const Engine::Vector3 p = t->position();
        // Only z changes, keeping the car on its lane. With c.z at 250 and offsets of 35 to 50 it
        // lands between 285 and 300.
        t->SetPosition({p.x, p.y, c.z + random.Range(minZOffset, maxZOffset)});
        // Same-direction cars come one to three frames apart, oncoming ones a frame apart.
        const int frames = opposite ? 1 : random.Range(1, 4);
        for (int f = 0; f < frames; ++f) co_await Engine::WaitForNextFrame();
        // The player's car may have gone during the wait; the calling routine makes the same test
        // and ends as well.
        if (!currentCar) co_return;
    }
}

}  // namespace Korvane
