// The traffic car's lane changes: the automatic routine that picks a free neighbouring lane now and then,
// the sideways movement, and the blinking turn signals. Their waits run on real time.
#include <array>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "game/shared/static_data.h"
#include "game/traffic/ai_car.h"
#include "game/vehicle/car_stats.h"
#include "game/world/road_segment.h"

namespace Korvane {
namespace {

constexpr float kNearPlayer = 100.0f;
constexpr float kFollowingTooClose = 8.0f;
constexpr float kLaneHeight = 0.5f;
constexpr float kMinNeighbourDistance = 1.0f;
// With the minimum of 1 this band selects adjacent lanes: for a car at x 0 and height 0.5, a lane
// centre at 3.5 passes, its own at 0 and one at 7 do not.
constexpr float kMaxNeighbourDistance = 4.5f;
constexpr float kClearanceHalfWidth = 4.0f;
constexpr float kClearanceHalfHeight = 4.0f;
constexpr float kClearanceLengthFactor = 1.5f;
constexpr float kArrived = 0.1f;
constexpr float kCloseEnough = 0.25f;
constexpr float kLaneChangeBudget = 20.0f;
constexpr float kForwardShare = 0.8f;
constexpr float kSidewaysGain = 0.42f;
constexpr float kBlinkHalfPeriod = 0.5f;

void SetAll(std::vector<Engine::Ref<Engine::GameObject>>& signals, bool on) {
    for (const auto& signal : signals)
        if (Engine::GameObject* object = signal.Get()) object->SetActive(on);
}

}  // namespace

Engine::Coroutine AICar::AutoLaneChange() {
    for (;;) {
        // Holds until the player is within 100, the last measured gap exceeds 8 and no lane change
        // is registered. FixedUpdate and Follow supply the two distances.
        while (distanceToPlayer > kNearPlayer || distanceToWaitingCar <= kFollowingTooClose || currentRoutine != 0)
            co_await Engine::WaitForNextFrame();
        co_await Engine::WaitForSecondsRealtime(Engine::Random::Global().Range(minLaneAutoChangeDelay, maxLaneAutoChangeDelay));

        // Read after the delay, since the car may have driven onto another segment in the
        // meantime.
        RoadSegment* segment = currentSegment.Get();
        if (!segment || segment->Lanes.empty()) continue;
        const Engine::Vector3 own = transform()->position();
        // These point into the segment's own lane list. No wait lies between collecting and using
        // them, so the list cannot be swapped underneath; keep it that way.
        std::vector<const RoadLane*> neighbours;
        for (const RoadLane& lane : segment->Lanes) {
            if (lane.IsOpposite() != OnOppositeLane) continue;
            // Lane offsets count in lanes and are scaled to world units. Using the car's own z
            // leaves only the sideways and height difference in the distance.
            const Engine::Vector3 point{lane.Offset().x * StaticData::laneSize, kLaneHeight, own.z};
            const float distance = Engine::Vector3::Distance(point, own);
            if (distance > kMinNeighbourDistance && distance <= kMaxNeighbourDistance) neighbours.push_back(&lane);
        }
        // No neighbour at all ends the routine for good, while having only the current lane to
        // choose from goes round for another delay.
        if (neighbours.empty()) co_return;

        std::vector<const RoadLane*> choices;
        for (const RoadLane* lane : neighbours)
            if (!currentLane.Is(lane)) choices.push_back(lane);
        if (choices.empty()) continue;
        const RoadLane* lane = choices[static_cast<size_t>(Engine::Random::Global().Range(0, static_cast<int>(choices.size())))];
        // A blocked lane is not retried at once; the loop starts over and draws a new delay.
        if (IsLaneClear(lane->Offset().x * StaticData::laneSize)) {
            ChangeLane(lane);
            co_await Engine::WaitForNextFrame();
        }
    }
}

// Only the first collider the overlap finds counts, and the car's own collider counts as clear.
bool AICar::IsLaneClear(float laneX) const {
    const float front = stats ? stats->distanceToFrontWheels : 0.0f;
    const float back = stats ? stats->distanceToBackWheels : 0.0f;
    const Engine::Vector3 center{laneX, kLaneHeight, transform()->position().z};
    // The back distance may be negative, hence the absolute value. Front 1.5 and back -1.5 give
    // (1.5 + 1.5) * 1.5 = 4.5, a box 9 long.
    const Engine::Vector3 halfExtents{kClearanceHalfWidth, kClearanceHalfHeight, (std::fabs(back) + front) * kClearanceLengthFactor};
    std::array<Engine::Collider*, 1> found{};
    const int count = Engine::Physics::OverlapBoxNonAlloc(center, halfExtents, found.data(), 1, Engine::Quaternion::identity(),
                                                          1 << kTrafficLayer);
    return count == 0 || found[0] == collider.Get();
}

Engine::Coroutine AICar::LaneChangeMovement(float targetX) {
    const bool goingRight = transform()->position().x < targetX;
    // Stops an earlier blink before its id is overwritten below; otherwise it could no longer be
    // stopped and would keep flashing.
    TurnSignalsOff();
    if (goingRight)
        rightBlinkRoutine = StartCoroutine(Blink(&rightTurnSignals));
    else
        leftBlinkRoutine = StartCoroutine(Blink(&leftTurnSignals));
    if (std::fabs(transform()->position().x - targetX) < kArrived) {
        TurnSignalsOff();
        co_return;
    }
    for (;;) {
        elapsedTime += Engine::Time::deltaTime();
        const float x = transform()->position().x;
        const float remaining = std::fabs(x - targetX);
        // Follow writes the same two fields on physics steps, so whichever ran last decides the
        // speed.
        acceleration = defaultAcceleration;
        targetSpeed = (isWaitingForForwardCar && waitingAiCar ? speed : originalSpeed) * speedMultiplier;
        // The sideways part uses the world's right, not the car's, so oncoming cars also move
        // towards targetX. At speed 10 with 3 to go it is 8 forwards and 1.26 sideways.
        if (Engine::Rigidbody* body = Body.Get())
            body->SetVelocity(transform()->forward() * (speed * kForwardShare) + Engine::Vector3::right() * ((targetX - x) * kSidewaysGain));
        co_await Engine::WaitForNextFrame();
        // Sideways speed fades with the remaining distance, so the exact target is approached ever
        // more slowly and a tolerance has to end the movement. The distance tested was measured
        // before the wait.
        if (remaining <= kCloseEnough || elapsedTime >= kLaneChangeBudget) {
            TurnSignalsOff();
            co_return;
        }
    }
}

// Never ends by itself; TurnSignalsOff has to stop it. The list is held by pointer across waits,
// so it must be a member of the car, not a local.
Engine::Coroutine AICar::Blink(std::vector<Engine::Ref<Engine::GameObject>>* signals) {
    for (;;) {
        SetAll(*signals, true);
        co_await Engine::WaitForSecondsRealtime(kBlinkHalfPeriod);
        SetAll(*signals, false);
        co_await Engine::WaitForSecondsRealtime(kBlinkHalfPeriod);
    }
}

void AICar::TurnSignalsOff() {
    // The routines are stopped before the lamps go dark, or a running blink could light them
    // again. Zeroed ids make IsBlinking report false.
    if (leftBlinkRoutine != 0) StopCoroutine(leftBlinkRoutine);
    if (rightBlinkRoutine != 0) StopCoroutine(rightBlinkRoutine);
    leftBlinkRoutine = rightBlinkRoutine = 0;
    SetAll(leftTurnSignals, false);
    SetAll(rightTurnSignals, false);
}

}  // namespace Korvane
