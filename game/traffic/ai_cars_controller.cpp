/*
 * Fills the traffic pool, sets the spawn timing and places single cars on request. Initialize
 * loads the pool, reads the road setup and then starts the two spawn routines, which depend on
 * both. While the race runs, Update moves the interval bounds towards their targets, and the
 * routines read those bounds whenever they draw a new interval. InstantiateAICar takes a car from
 * the pool, readies it and enters it in the live list, and Remove takes it out again.
 */
#include "game/traffic/ai_cars_controller.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/resources/resources.h"
#include "game/shared/race_state.h"
#include "game/shared/static_data.h"
#include "game/world/road_interfaces.h"
#include "game/traffic/ai_car.h"
#include "game/vehicle/car_controller.h"
#include "game/world/road_segment.h"

namespace Korvane {
namespace {

const char* const kCollectionFolder = "AI Cars Collection";
// Stretches the free-roaming intervals: a bound of 4 seconds becomes 120.
constexpr float kFreeRoamingThinning = 30.0f;
constexpr float kLoadMinLaneChangeDelay = 0.0f;
constexpr float kLoadMaxLaneChangeDelay = 20.0f;

// The setup's value, or the fallback for a race started without the picker.
float FromSetup(float (IRoadSetup::*value)() const, float fallback) {
    // The getter is passed as a member pointer so that it is called only when a setup exists.
    const auto& setup = StaticData::RoadSetup();
    return setup ? (*setup.*value)() : fallback;
}

}  // namespace

void AICarsController::Awake() { instance = this; }

// The order matters: the routines draw their first interval from the bounds and take cars from the
// pool, so ReadSetup and LoadCars must come first.
void AICarsController::Initialize() {
    trafficPlaced = 0;
    trafficPeak = 0;
    try {
        currentCar = RaceState::CurrentCar();
        LoadCars();
        AICars.clear();
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("AI init failed with error: ") + e.what());
        // A failed load leaves the race without traffic instead of stopping it, since neither
        // routine is started.
        return;
    }
    ReadSetup();
    StartCoroutine(SameLaneSpawnRoutine());
    StartCoroutine(OppositeLaneSpawnRoutine());
}

// Pooled traffic cars carry AICar, CarStats and their models, but no car controller.
void AICarsController::LoadCars() {
    // Starts from an empty pool, so models from an earlier call are not added twice.
    objectPooler = ObjectPooler();
    for (Engine::GameObject* templ : Engine::Resources::LoadAll(kCollectionFolder)) {
        const CarController* model = templ->GetComponent<CarController>();
        if (!model || !model->useForAI) continue;
        Engine::GameObject* object = objectPooler.Add(templ);
        CarController* car = object->GetComponent<CarController>();
        auto* ai = object->AddComponent<AICar>();
        // The wheels come from the pooled object's controller, not the template's, so that each
        // car spins its own. This must happen before the controller is destroyed below.
        for (Engine::Transform* wheel : car->Wheels()) ai->Wheels.emplace_back(wheel);
        ai->BodyExtraWidth = model->BodyAIExtraWidth;
        ai->Initialize(0, false, nullptr, kLoadMinLaneChangeDelay, kLoadMaxLaneChangeDelay, 1.0f);
        // The last call made on the controller, which is then removed so that the AICar alone
        // drives the object.
        car->PrepareForAI();
        Engine::Object::Destroy(car);
    }
}

void AICarsController::ReadSetup() {
    minSameLaneCarSpawn = FromSetup(&IRoadSetup::MinCarSameLaneSpawnDelay, StaticData::MinSameLaneCarSpawnDelay);
    maxSameLaneCarSpawn = FromSetup(&IRoadSetup::MaxCarSameLaneSpawnDelay, StaticData::MaxSameLaneCarSpawnDelay);
    minTargetSameLaneCarSpawn = FromSetup(&IRoadSetup::MinCarSameLaneTargetSpawnDelay, 0.0f);
    maxTargetSameLaneCarSpawn = FromSetup(&IRoadSetup::MaxCarSameLaneTargetSpawnDelay, 0.0f);
    minOppositeLaneCarSpawn = FromSetup(&IRoadSetup::MinCarOppositeLaneSpawnDelay, StaticData::MinOppositeLaneCarSpawnDelay);
    maxOppositeLaneCarSpawn = FromSetup(&IRoadSetup::MaxCarOppositeLaneSpawnDelay, StaticData::MaxOppositeLaneCarSpawnDelay);
    minTargetOppositeLaneCarSpawn = FromSetup(&IRoadSetup::MinCarOppositeLaneTargetSpawnDelay, 0.0f);
    maxTargetOppositeLaneCarSpawn = FromSetup(&IRoadSetup::MaxCarOppositeLaneTargetSpawnDelay, 0.0f);
    StaticDelayDuration = FromSetup(&IRoadSetup::StaticSpawnDuration, 120.0f);
    ChangingToTargetDelayDuration = FromSetup(&IRoadSetup::SpawnChangingDuration, 80.0f);
    minZOffset = FromSetup(&IRoadSetup::MinZOffset, 35.0f);
    maxZOffset = FromSetup(&IRoadSetup::MaxZOffset, 50.0f);
    minLaneAutoChangeDelay = FromSetup(&IRoadSetup::MinAutoChangeLaneDelay, 13.0f);
    maxLaneAutoChangeDelay = FromSetup(&IRoadSetup::MaxAutoChangeLaneDelay, 30.0f);
    speedMultiplier = FromSetup(&IRoadSetup::SpeedMultiplier, 1.0f);
    spawnZPositionOffset = FromSetup(&IRoadSetup::SpawnZPosition, StaticData::SpawnZOffset);

    // Only the current bounds are stretched, not the targets, as the ramp runs in normal drive
    // alone. The values were freshly read above, so the factor does not build up over repeated
    // calls.
    if (StaticData::CurrentGameMode() == GameMode::FreeRoaming) {
        minSameLaneCarSpawn *= kFreeRoamingThinning;
        maxSameLaneCarSpawn *= kFreeRoamingThinning;
        minOppositeLaneCarSpawn *= kFreeRoamingThinning;
        maxOppositeLaneCarSpawn *= kFreeRoamingThinning;
    }
}

void AICarsController::Update() {
    SpawnElapsedTime += Engine::Time::deltaTime();
    UpdateRamp();
}

// With a static phase of 120 and a changing phase of 80, an elapsed time of 160 gives t = 0.5, and
// a bound going from 4 to 2 stands at 3. From 200 on it stays at the target.
void AICarsController::UpdateRamp() {
    if (SpawnElapsedTime < StaticDelayDuration || StaticData::CurrentGameMode() != GameMode::NormalDrive) return;
    // A setup without a changing phase jumps straight to the targets.
    const float t = ChangingToTargetDelayDuration > 0.0f
                        ? Engine::Mathf::Clamp01((SpawnElapsedTime - StaticDelayDuration) / ChangingToTargetDelayDuration)
                        : 1.0f;
    // Each step starts again from the setup's value, not from the current field. That field
    // already holds a ramped value, and blending from it would compound frame by frame.
    auto ramp = [t](float (IRoadSetup::*value)() const, float fallback, float target) {
        return Engine::Mathf::Lerp(FromSetup(value, fallback), target, t);
    };
    minSameLaneCarSpawn = ramp(&IRoadSetup::MinCarSameLaneSpawnDelay, StaticData::MinSameLaneCarSpawnDelay, minTargetSameLaneCarSpawn);
    maxSameLaneCarSpawn = ramp(&IRoadSetup::MaxCarSameLaneSpawnDelay, StaticData::MaxSameLaneCarSpawnDelay, maxTargetSameLaneCarSpawn);
    minOppositeLaneCarSpawn =
        ramp(&IRoadSetup::MinCarOppositeLaneSpawnDelay, StaticData::MinOppositeLaneCarSpawnDelay, minTargetOppositeLaneCarSpawn);
    maxOppositeLaneCarSpawn =
        ramp(&IRoadSetup::MaxCarOppositeLaneSpawnDelay, StaticData::MaxOppositeLaneCarSpawnDelay, maxTargetOppositeLaneCarSpawn);
}

// The checks on the segment come before the pool is asked, so a refused placement uses up no car.
AICar* AICarsController::InstantiateAICar(bool onOppositeLane, int currentLane, RoadSegment* roadSegment) {
    if (!roadSegment) return nullptr;
    // An oncoming car needs the same number of oncoming lanes at both ends of the piece.
    if (onOppositeLane) {
        const std::string& start = roadSegment->StartSocket();
        const std::string& end = roadSegment->EndSocket();
        // Compares the second character of both socket names: "x2" and "y2" match, "x2" and "x3"
        // do not. Names too short to have one are refused.
        if (start.size() < 2 || end.size() < 2 || start[1] != end[1]) return nullptr;
    }
    std::vector<const RoadLane*> candidates;
    for (const RoadLane& lane : roadSegment->Lanes)
        if (lane.IsOpposite() == onOppositeLane) candidates.push_back(&lane);
    if (candidates.empty()) return nullptr;
    // The upper bound of the integer Range is exclusive, so the result is a valid index; the empty
    // list was ruled out above.
    const RoadLane* lane = candidates[static_cast<size_t>(Engine::Random::Global().Range(0, static_cast<int>(candidates.size())))];
    const Engine::Vector3 position = roadSegment->transform()->position() + lane->Offset() * StaticData::laneSize;

    Engine::GameObject* object = objectPooler.GetAvailableObject();
    AICar* car = object ? object->GetComponent<AICar>() : nullptr;
    if (!car) return nullptr;
    // Half a turn about y points an oncoming car's forward from +z to -z, which is why its
    // velocity along z is negative.
    object->transform()->SetPositionAndRotation(
        position, onOppositeLane ? Engine::Quaternion::Euler(0.0f, 180.0f, 0.0f) : Engine::Quaternion::identity());
    car->Initialize(currentLane, onOppositeLane, roadSegment, minLaneAutoChangeDelay, maxLaneAutoChangeDelay, speedMultiplier);
    AICars.emplace_back(car);
    ++trafficPlaced;
    // Taken after the car joins the list, so the peak includes it.
    trafficPeak = std::max(trafficPeak, static_cast<int>(AICars.size()));
    return car;
}

// Does not check for duplicates and leaves the run counters alone.
void AICarsController::Add(AICar* car) { AICars.emplace_back(car); }

void AICarsController::Remove(AICar* car) {
    // Also sweeps out references whose car no longer exists, so they stop counting towards
    // maxCarsCount. The others keep their order.
    std::erase_if(AICars, [car](const Engine::Ref<AICar>& c) { return !c || c.Get() == car; });
}

}  // namespace Korvane
