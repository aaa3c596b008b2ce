// The traffic spawner of the race scene. It loads the traffic models into a pool once per race and runs two
// spawn routines, one for same-direction and one for oncoming traffic: each waits a random interval, checks
// that the spawn line ahead of the player is clear, and places a wave of cars on random lanes there.
// It keeps the list of live traffic cars that other parts read.
#pragma once

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "game/shared/object_pooler.h"

namespace Engine {
class Collider;
}

namespace Korvane {

class AICar;
class CarController;
class RoadSegment;

class AICarsController final : public Engine::Behaviour {
    ENGINE_COMPONENT(AICarsController)
public:
    static AICarsController* Instance() { return instance.Get(); }

    // Live traffic cars in order of placement; a car removes itself when it despawns.
    std::vector<Engine::Ref<AICar>> AICars;
    // The same-direction routine pauses while this many traffic cars are live.
    int maxCarsCount = 50;

    // Interval bounds in seconds; Initialize takes them from the road setup.
    float minSameLaneCarSpawn = 0.0f;
    float maxSameLaneCarSpawn = 0.0f;
    float minTargetSameLaneCarSpawn = 0.0f;
    float maxTargetSameLaneCarSpawn = 0.0f;
    float minOppositeLaneCarSpawn = 0.0f;
    float maxOppositeLaneCarSpawn = 0.0f;
    float minTargetOppositeLaneCarSpawn = 0.0f;
    float maxTargetOppositeLaneCarSpawn = 0.0f;
    // In normal drive the bounds hold for StaticDelayDuration, then move to their targets over
    // ChangingToTargetDelayDuration.
    float StaticDelayDuration = 120.0f;
    float ChangingToTargetDelayDuration = 80.0f;
    // Game time since the component was created; the ramp counts from here, the countdown included.
    float SpawnElapsedTime = 0.0f;
    // The spawn line ahead of the player, and where cars are put beyond it.
    float spawnZPositionOffset = 50.0f;
    float minZOffset = 35.0f;
    float maxZOffset = 50.0f;
    // Handed to every placed car.
    float minLaneAutoChangeDelay = 13.0f;
    float maxLaneAutoChangeDelay = 30.0f;
    float speedMultiplier = 1.0f;

    // Once per race, in the race controller's Initializing, before terrain and road.
    void Initialize();
    // Places one car on a random lane of the segment for its direction; null when none can be placed.
    AICar* InstantiateAICar(bool onOppositeLane, int currentLane, RoadSegment* roadSegment);
    void Add(AICar* car);
    void Remove(AICar* car);
    CarController* CurrentCar() const { return currentCar.Get(); }
    const ObjectPooler& Pooler() const { return objectPooler; }

    // For the run report; reset when the spawner initialises.
    static int TrafficPlaced() { return trafficPlaced; }
    static int TrafficPeak() { return trafficPeak; }

    void Awake() override;
    void Update() override;

private:
    void LoadCars();
    void ReadSetup();
    void UpdateRamp();
    // The segment for a wave, or null; `forwardOffset` counts segments past the one nearest the spawn line.
    RoadSegment* SpawnSegment(int forwardOffset) const;
    // Whether traffic already stands on the check line ahead of the player.
    bool CheckLineBlocked();
    Engine::Coroutine SameLaneSpawnRoutine();
    Engine::Coroutine OppositeLaneSpawnRoutine();
    Engine::Coroutine SpawnWave(bool opposite, int segmentOffset);

    static inline Engine::Ref<AICarsController> instance;
    static inline int trafficPlaced = 0;
    static inline int trafficPeak = 0;

    Engine::Ref<CarController> currentCar;
    ObjectPooler objectPooler;
    std::array<Engine::Collider*, 1> castResult{};
};

}  // namespace Korvane
