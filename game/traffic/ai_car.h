// One traffic car: cruises along its lane, follows what is ahead in it, now and then moves to a
// neighbouring lane with a blinking turn signal, stops on contact, and returns itself to the pool when it
// falls behind or gets too far from the player's car. It drives by setting its body's velocity every frame.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "engine/core/reset_on_copy.h"
#include "engine/physics/collision.h"
#include "game/traffic/traffic_index.h"
#include "game/world/road_lane_ref.h"

namespace Engine {
class Collider;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace Engine

namespace Korvane {

class AICar;
class CarStats;

// The standard rate factor of a traffic car's speed smoothing.
inline constexpr float kTrafficDefaultAcceleration = 2.0f;

// Run-time state of a traffic car; some of it outlives a placement, as the pooled object's own. A pool
// copy starts from these values, not from the copied car's: a new car at `speed` 10, with no lane, no
// lane-change time and following nothing.
struct AICarState {
    Engine::Ref<RoadSegment> currentSegment;
    RoadLaneRef currentLane;
    int leftBlinkRoutine = 0;
    int rightBlinkRoutine = 0;
    int autoLaneChangeRoutine = 0;
    int currentRoutine = 0;

    float speed = 10.0f;
    float targetSpeed = 0.0f;
    float acceleration = kTrafficDefaultAcceleration;
    float originalSpeed = 0.0f;
    float speedMultiplier = 1.0f;
    float minLaneAutoChangeDelay = 8.0f;
    float maxLaneAutoChangeDelay = 25.0f;

    bool isWaitingForForwardCar = false;
    Engine::Ref<Engine::Transform> waitTransform;
    Engine::Ref<AICar> waitingAiCar;
    float distanceToWaitingCar = 0.0f;
    float ratioDistance = 0.0f;

    float distanceToPlayer = 0.0f;
    float lifetime = 0.0f;
    bool isDead = false;
    float elapsedTime = 0.0f;
    float currentAngle = 0.0f;
};

class AICar final : public Engine::Behaviour, private Engine::ResetOnCopy<AICarState> {
    ENGINE_COMPONENT(AICar)
public:
    AICar();

    // Filled by the spawner.
    Engine::Ref<Engine::Rigidbody> Body;
    // Wheel models, spun about their own x axis.
    std::vector<Engine::Ref<Engine::Transform>> Wheels;
    // Added to the side gap of a close call (driving tricks).
    float BodyExtraWidth = 0.0f;
    bool OnOppositeLane = false;
    // The lane handed in at placement, later the index of the lane changed to within the segment's lanes.
    int CurrentLaneNumber = 0;

    static constexpr int kTrafficLayer = 9;
    static constexpr float defaultAcceleration = kTrafficDefaultAcceleration;

    // At load (inactive, once) and at every placement.
    void Initialize(int currentLane, bool onOppositeLane, RoadSegment* startSegment,
                    float minAutoChangeLaneDelay = 8.0f, float maxAutoChangeLaneDelay = 25.0f,
                    float speedMultiplier = 1.0f);
    // Despawns the car: off the spawner's live list and back into the pool.
    void Destroy();
    void ChangeLane(const IRoadLane* lane);
    void ChangeLane(int targetLane);
    void Stop();

    CarStats* Stats() const { return stats.Get(); }
    RoadSegment* CurrentSegment() const { return currentSegment.Get(); }
    // Empty until the object's first lane change, and once that lane's segment is gone.
    const IRoadLane* CurrentLane() const { return currentLane.Get(); }
    float Speed() const { return speed; }
    float TargetSpeed() const { return targetSpeed; }
    float Acceleration() const { return acceleration; }
    float OriginalSpeed() const { return originalSpeed; }
    bool IsWaitingForForwardCar() const { return isWaitingForForwardCar; }
    Engine::Transform* WaitTransform() const { return waitTransform.Get(); }
    AICar* WaitingAiCar() const { return waitingAiCar.Get(); }
    float DistanceToWaitingCar() const { return distanceToWaitingCar; }
    float DistanceToPlayer() const { return distanceToPlayer; }
    float Lifetime() const { return lifetime; }
    bool IsDead() const { return isDead; }
    // Seconds of lane-change movement over the object's whole existence.
    float ElapsedTime() const { return elapsedTime; }
    bool HasLaneChangeRoutine() const { return currentRoutine != 0; }
    bool IsBlinking() const { return leftBlinkRoutine != 0 || rightBlinkRoutine != 0; }
    const std::vector<Engine::Ref<Engine::GameObject>>& LeftTurnSignals() const { return leftTurnSignals; }
    const std::vector<Engine::Ref<Engine::GameObject>>& RightTurnSignals() const { return rightTurnSignals; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:

    void SetCurrentSegment(RoadSegment* segment);
    void ApplyLaneDrop();
    void AddBody();
    void FindTurnSignals();
    void StopRoutines();

    // Per physics step (ai_car_following.cpp).
    void Follow();
    void LookAhead();
    // The nearest thing on the traffic layer a box moved ahead meets, ignoring what it starts inside (the
    // car itself).
    bool SweepAhead(Engine::Vector3 halfExtents, TrafficAhead& hit) const;

    // Routines (ai_car_lane_change.cpp).
    Engine::Coroutine AutoLaneChange();
    Engine::Coroutine LaneChangeMovement(float targetX);
    Engine::Coroutine Blink(std::vector<Engine::Ref<Engine::GameObject>>* signals);
    void TurnSignalsOff();
    bool IsLaneClear(float laneX) const;

    // The car's own parts, found once; a copy's point at its own parts.
    Engine::Ref<CarStats> stats;
    Engine::Ref<Engine::Collider> collider;
    std::vector<Engine::Ref<Engine::GameObject>> leftTurnSignals;
    std::vector<Engine::Ref<Engine::GameObject>> rightTurnSignals;
};

}  // namespace Korvane
