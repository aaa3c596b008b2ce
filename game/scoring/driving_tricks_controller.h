// Trick points of a race: close calls, double close calls, close passes, perfect shifts and speed points,
// with the two combos whose multipliers grow while tricks follow one another quickly.
// Nothing runs in free roaming.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/reset_on_copy.h"
#include "engine/math/vector.h"

namespace Engine {
struct Collision;
}

namespace Korvane {

class AICar;
class AICarsController;
class CarController;

// What this race has awarded, for the run report.
struct DrivingTricksCounts {
    int closeCalls = 0;        // every close-call award, doubles included
    int doubleCloseCalls = 0;  // awards on the double base
    int closePasses = 0;
    int perfectShifts = 0;
    int64_t speedPoints = 0;  // before the road bonus
    int comboBest = 0;        // highest close-call multiplier awarded at; 0 without a close call
};

// Run-time state of DrivingTricksController; a copy starts afresh.
struct DrivingTricksControllerState {
    struct CarPair {
        Engine::Ref<AICar> first;
        Engine::Ref<AICar> second;
    };

    Engine::Ref<CarController> playerCar;
    Engine::Ref<AICarsController> trafficOwner;
    const std::vector<Engine::Ref<AICar>>* aiCars = nullptr;
    std::vector<Engine::Ref<AICar>> nearestCars;
    CarPair targetPair;
    Engine::Subscription gearUpSubscription;
    Engine::Subscription collisionSubscription;
    float speedPointsDelay = 0.0f;
    float closeCallComboElapsedTime = 0.0f;
    int currentCloseCallComboMultiplier = 1;
    bool isCloseCallComboActive = false;
    float closePassComboElapsedTime = 0.0f;
    int currentClosePassComboMultiplier = 1;
    bool isClosePassComboActive = false;
    DrivingTricksCounts counts;
};

class DrivingTricksController final : public Engine::Behaviour,
                                      private Engine::ResetOnCopy<DrivingTricksControllerState> {
    ENGINE_COMPONENT(DrivingTricksController)
public:
    // The tolerance of a close call, both sideways and along the road (m).
    static constexpr float MinDistanceAvoidTrick = 0.6f;
    // How far a tracked car may be from the player (m).
    static constexpr float MaxDistanceToNearestCar = 6.0f;
    // The tracking list is emptied when it holds more than this.
    static constexpr int NearestCarsMaxCount = 1;
    // How far apart along the road the two cars of a pair may be (m).
    static constexpr float MaxZDistanceForDoubleCloseCallPair = 5.0f;

    static constexpr float kMinTrickSpeed = 100.0f;  // km/h
    static constexpr float kSearchRadius = 7.0f;
    static constexpr float kLookAhead = 6.0f;
    static constexpr float kPassedWindow = 8.0f;
    static constexpr float kPairSideTolerance = 15.0f;
    static constexpr int kCloseCallPoints = 200;
    static constexpr int kDoubleCloseCallPoints = 500;
    static constexpr int kMaxAward = 3000;
    static constexpr int kClosePassPoints = 100;
    static constexpr float kCloseCallComboSeconds = 5.5f;
    static constexpr float kClosePassComboSeconds = 7.5f;
    static constexpr float kPerfectShiftTolerance = 0.035f;
    static constexpr int kPerfectShiftPoints = 200;
    static constexpr float kCollisionInertia = 0.1f;

    using Counts = DrivingTricksCounts;

    // Points awarded for a trick, where to show them: a perfect shift, or a close call or close pass.
    struct TrickScored {
        bool perfectShift = false;
        int points = 0;
        Engine::Vector3 position;
    };

    DrivingTricksController() = default;

    static DrivingTricksController* Instance() { return instance.Get(); }

    Engine::Event<> OnCloseCallComboStart;
    Engine::Event<> OnCloseCallComboEnd;
    Engine::Event<int> OnCloseCallComboMultiplierChanged;
    Engine::Event<> OnClosePassComboStart;
    Engine::Event<> OnClosePassComboEnd;
    Engine::Event<int> OnClosePassComboMultiplierChanged;
    // Raised by whichever scorer awards, before the points are added; the info labels show it.
    static inline Engine::Event<const TrickScored&> OnTrickScored;

    CarController* PlayerCar() const { return playerCar.Get(); }
    // The spawner's live list, shared; null without traffic.
    const std::vector<Engine::Ref<AICar>>* AICars() const { return aiCars; }
    const std::vector<Engine::Ref<AICar>>& NearestCars() const { return nearestCars; }
    // Both empty when no pair is registered.
    AICar* TargetPairFirst() const { return targetPair.first.Get(); }
    AICar* TargetPairSecond() const { return targetPair.second.Get(); }

    float SpeedPointsDelay() const { return speedPointsDelay; }
    bool IsCloseCallComboActive() const { return isCloseCallComboActive; }
    int CurrentCloseCallComboMultiplier() const { return currentCloseCallComboMultiplier; }
    float CloseCallComboElapsedTime() const { return closeCallComboElapsedTime; }
    bool IsClosePassComboActive() const { return isClosePassComboActive; }
    int CurrentClosePassComboMultiplier() const { return currentClosePassComboMultiplier; }
    float ClosePassComboElapsedTime() const { return closePassComboElapsedTime; }
    const Counts& TrickCounts() const { return counts; }

    // Once per race, in the race controller's Initializing: takes the player's car and, outside free
    // roaming, subscribes to it and takes the traffic list.
    void Initialize();
    // The car's upshift: the new gear, the speed as a fraction of the top speed, and the fraction at which
    // the gear that was left ends.
    void OnGearUp(int gear, float relativeSpeed, float upGearLimit);
    void OnPlayerCollision(const Engine::Collision& collision);

    // Points per second of speed at `speedKmh`: 600 plus 180 per full 10 km/h above 100; 0 below 100.
    static int SpeedPoints(float speedKmh);
    // Whether an upshift at `relativeSpeed` lands inside the perfect window around `upGearLimit`, ends included.
    static bool IsPerfectShift(float relativeSpeed, float upGearLimit);

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDisable() override;

private:
    static inline Engine::Ref<DrivingTricksController> instance;

    bool IsFreeRoaming() const;
    void Unsubscribe();
    void CheckClosePasses();
    void TrackNearestCar(Engine::Vector3 player);
    // False when the whole check has to end for this step (a pair was just registered).
    bool JudgeEntry(size_t index, Engine::Vector3 player, float passingLine);
    AICar* FindPartner(const AICar& car, Engine::Vector3 player) const;
    void AwardCloseCall(const AICar& car, Engine::Vector3 player, int base);
    void AwardClosePass(const AICar& car, Engine::Vector3 player);
    void UpdateCombos(float dt);
    void UpdateSpeedPoints(float dt);
    void InterruptCloseCallCombo();
    void InterruptClosePassCombo();
    bool HasTargetPair() const { return targetPair.first || targetPair.second; }
    void ShowLabel(int points, Engine::Vector3 position) const;
};

}  // namespace Korvane
