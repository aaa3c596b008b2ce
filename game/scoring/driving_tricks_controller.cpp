/*
 * Turns near passes of traffic, well-timed upshifts and speed into points. Initialize must run
 * first, since it hooks the player's car and borrows the traffic list. The physics step tracks the
 * nearest car ahead until it falls behind the passing line, then judges it, while the frame update
 * ages the combos and pays the speed points. Tricks raise a label event and then go to
 * ScoreController.
 */
#include "game/scoring/driving_tricks_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/shared/race_state.h"
#include "game/shared/static_data.h"
#include "game/profile/user_data.h"
#include "game/scoring/score_controller.h"
#include "game/traffic/ai_car.h"
#include "game/traffic/ai_cars_controller.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_stats.h"

namespace Korvane {
namespace {

using Engine::Vector3;

bool IsActive(const AICar* car) { return car && car->gameObject()->activeInHierarchy(); }

Vector3 PositionOf(const AICar& car) { return car.transform()->position(); }

void AddPoints(float amount, bool applyBonus) {
    if (auto* score = ScoreController::Instance()) score->AddScore(amount, applyBonus);
}

}  // namespace

void DrivingTricksController::Awake() { instance = this; }

bool DrivingTricksController::IsFreeRoaming() const {
    return StaticData::CurrentGameMode() == GameMode::FreeRoaming;
}

// Dropping the old subscriptions first keeps a repeated call from leaving callbacks on an earlier
// car. Free roaming stops after playerCar is set; without a spawner aiCars is null, which turns
// the passing checks off.
void DrivingTricksController::Initialize() {
    Unsubscribe();
    playerCar = RaceState::CurrentCar();
    if (IsFreeRoaming()) return;
    if (CarController* car = playerCar.Get()) {
        gearUpSubscription = car->OnGearUp.Listen(
            [this](int gear, float relativeSpeed, float upGearLimit) { OnGearUp(gear, relativeSpeed, upGearLimit); });
        collisionSubscription = car->OnCollision.Listen([this](const Engine::Collision& c) { OnPlayerCollision(c); });
    }
    auto* spawner = AICarsController::Instance();
    trafficOwner = spawner;
    aiCars = spawner ? &spawner->AICars : nullptr;
}

void DrivingTricksController::OnDisable() { Unsubscribe(); }

// The callbacks capture this, so they must not outlive the component.
void DrivingTricksController::Unsubscribe() {
    gearUpSubscription.Reset();
    collisionSubscription.Reset();
}

void DrivingTricksController::FixedUpdate() {
    if (IsFreeRoaming()) return;
    CarController* car = playerCar.Get();
    if (!car || car->CurrentSpeed() < kMinTrickSpeed) return;
    CheckClosePasses();
}

void DrivingTricksController::CheckClosePasses() {
    // The list lives in the spawner: it goes with it.
    if (!aiCars || !trafficOwner) return;
    // One car kept from earlier plus the one added below makes two, which is what a pair needs.
    // Two left over at the next step exceed the limit, so tracking starts again from empty.
    if (nearestCars.size() > static_cast<size_t>(NearestCarsMaxCount)) nearestCars.clear();
    CarController* car = playerCar.Get();
    const CarStats* stats = car ? car->Stats() : nullptr;
    if (!stats) return;
    const Vector3 player = car->transform()->position();
    TrackNearestCar(player);
    if (nearestCars.empty()) return;
    const float passingLine = player.z - stats->distanceToFrontWheels;
    // Walking from the back lets JudgeEntry erase its own entry without shifting those still to be
    // judged.
    for (size_t i = nearestCars.size(); i-- > 0;)
        if (!JudgeEntry(i, player, passingLine)) return;
}

// Adds at most one car per step: the closest untracked one that is level with the player or up to
// 6 m ahead, and under 7 m away overall. One that is 6.5 m away is added here but dropped by
// JudgeEntry's 6 m limit in the same step.
void DrivingTricksController::TrackNearestCar(Vector3 player) {
    AICar* nearest = nullptr;
    float nearestDistance = kSearchRadius;
    for (const Engine::Ref<AICar>& ref : *aiCars) {
        AICar* car = ref.Get();
        if (!car || std::find(nearestCars.begin(), nearestCars.end(), car) != nearestCars.end()) continue;
        const Vector3 p = PositionOf(*car);
        if (p.z < player.z || p.z > player.z + kLookAhead) continue;
        const float distance = Vector3::Distance(p, player);
        if (distance < nearestDistance) {
            nearest = car;
            nearestDistance = distance;
        }
    }
    if (nearest) nearestCars.emplace_back(nearest);
}

bool DrivingTricksController::JudgeEntry(size_t index, Vector3 player, float passingLine) {
    const auto erase = [&] { nearestCars.erase(nearestCars.begin() + static_cast<std::ptrdiff_t>(index)); };
    AICar* car = nearestCars[index].Get();
    if (!car || Vector3::Distance(PositionOf(*car), player) > MaxDistanceToNearestCar) {
        erase();
        return true;
    }
    // While a pair's second car is about, every tracked entry is judged against it.
    if (HasTargetPair() && IsActive(targetPair.second.Get())) car = targetPair.second.Get();

    const Vector3 p = PositionOf(*car);
    // A car that has not crossed the line stays tracked for a later step, unless it is inactive or
    // over 6 m ahead. With the line at 98.5, a car at 98.6 waits and one at 98.4 is judged.
    if (std::fabs(p.z - passingLine) > kPassedWindow || p.z >= passingLine) {
        if (p.z - player.z > kLookAhead || !IsActive(car)) erase();
        return true;
    }

    const CarStats* stats = playerCar->Stats();
    // With centres 2.5 m apart and widths of 1.8 and 0.3, the gap is 0.4 and passes the 0.6 limit.
    // The outer fabs makes an offset 0.4 short of the widths count the same.
    const float sideGap = std::fabs(std::fabs(p.x - player.x) - stats->bodyWidth - car->BodyExtraWidth);
    if (sideGap <= MinDistanceAvoidTrick && std::fabs(p.z - passingLine) <= MinDistanceAvoidTrick) {
        int base = kCloseCallPoints;
        // When the second car already stands in for the entry, it is compared with itself, so the
        // double base applies. Clearing the pair lets later entries be judged on their own cars
        // again.
        if (HasTargetPair()) {
            const AICar* second = targetPair.second.Get();
            if (second && std::fabs(PositionOf(*second).z - p.z) <= MinDistanceAvoidTrick) base = kDoubleCloseCallPoints;
            targetPair = {};
        } else if (AICar* partner = FindPartner(*car, player)) {
            // Scored when the partner is judged: as a double if it is threaded too.
            targetPair = {car, partner};
            // Going on would judge the remaining entries against the new pair within this same
            // step.
            return false;
        }
        AwardCloseCall(*car, player, base);
    }
    // A close call falls through to here, so on this road one car can earn both awards.
    if (StaticData::CurrentRoad() == RoadType::SingleLaneTwoLanes && !car->OnOppositeLane) AwardClosePass(*car, player);
    erase();
    return true;
}

// The partner may be up to 5 m further on and must not be on the same side of the player. With the
// player at x 0, a car at x -2, z 50 pairs with one at x 2.5, z 53.
AICar* DrivingTricksController::FindPartner(const AICar& car, Vector3 player) const {
    const Vector3 a = PositionOf(car);
    const bool aLeft = a.x < player.x;
    const bool aRight = a.x > player.x;
    for (size_t j = nearestCars.size(); j-- > 0;) {
        AICar* candidate = nearestCars[j].Get();
        if (!candidate || candidate == &car) continue;
        const Vector3 c = PositionOf(*candidate);
        if (std::fabs(a.z - c.z) > MaxZDistanceForDoubleCloseCallPair || c.z < a.z) continue;
        if ((aLeft && c.x < player.x) || (aRight && c.x > player.x)) continue;
        if (std::fabs(std::fabs(a.x - player.x) - std::fabs(c.x - player.x)) > kPairSideTolerance) continue;
        return candidate;
    }
    return nullptr;
}

// The first award of a combo uses multiplier 1, the next 2, and so on, each restarting the timer.
// The cap of 3000 bites from multiplier 16 on the 200 base and from 7 on the 500 base, though the
// multiplier itself keeps growing. The start event is raised on each award, not just the first.
void DrivingTricksController::AwardCloseCall(const AICar& car, Vector3 player, int base) {
    if (isCloseCallComboActive) {
        closeCallComboElapsedTime = 0.0f;
        ++currentCloseCallComboMultiplier;
        OnCloseCallComboMultiplierChanged.Raise(currentCloseCallComboMultiplier);
    }
    const int points = std::min(kMaxAward, base * currentCloseCallComboMultiplier);
    ShowLabel(points, player + Vector3::up() + (PositionOf(car) - player).Normalized() * 200.0f);
    AddPoints(static_cast<float>(points), false);
    isCloseCallComboActive = true;
    ++counts.closeCalls;
    if (base == kDoubleCloseCallPoints) ++counts.doubleCloseCalls;
    counts.comboBest = std::max(counts.comboBest, currentCloseCallComboMultiplier);
    OnCloseCallComboStart.Raise();
}

// Has its own timer and multiplier and no cap, so the 31st pass of a combo pays 3100.
void DrivingTricksController::AwardClosePass(const AICar& car, Vector3 player) {
    if (isClosePassComboActive) {
        closePassComboElapsedTime = 0.0f;
        ++currentClosePassComboMultiplier;
        OnClosePassComboMultiplierChanged.Raise(currentClosePassComboMultiplier);
    }
    const int points = kClosePassPoints * currentClosePassComboMultiplier;
    const float up = Engine::Random::Global().Range(100.0f, 135.0f);
    const float right = Engine::Random::Global().Range(200.0f, 250.0f);
    ShowLabel(points, player + (PositionOf(car) - player).Normalized() + Vector3{right, up, 0.0f});
    AddPoints(static_cast<float>(points), false);
    isClosePassComboActive = true;
    ++counts.closePasses;
    OnClosePassComboStart.Raise();
}

void DrivingTricksController::Update() {
    if (IsFreeRoaming()) return;
    const float dt = Engine::Time::deltaTime();
    UpdateCombos(dt);
    UpdateSpeedPoints(dt);
}

void DrivingTricksController::UpdateCombos(float dt) {
    if (isCloseCallComboActive) {
        closeCallComboElapsedTime += dt;
        if (closeCallComboElapsedTime >= kCloseCallComboSeconds) InterruptCloseCallCombo();
    }
    if (isClosePassComboActive) {
        closePassComboElapsedTime += dt;
        if (closePassComboElapsedTime >= kClosePassComboSeconds) InterruptClosePassCombo();
    }
}

void DrivingTricksController::UpdateSpeedPoints(float dt) {
    CarController* car = playerCar.Get();
    // The timer pauses while the car is slower and goes on from where it stood.
    if (!car || car->CurrentSpeed() < kMinTrickSpeed) return;
    speedPointsDelay += dt;
    if (speedPointsDelay < 1.0f) return;
    // Cleared before the state check, so a second that ends outside play is spent without paying.
    speedPointsDelay = 0.0f;
    if (!RaceState::Active() || RaceState::CurrentGameState() != GameState::Playing) return;
    const int points = SpeedPoints(car->CurrentSpeed());
    if (points <= 0) return;
    AddPoints(static_cast<float>(points), true);
    counts.speedPoints += points;
}

// The speed is cut to whole km/h and then to full tens: 137.9 counts as three tens above 100 and
// pays 600 + 540 = 1140.
int DrivingTricksController::SpeedPoints(float speedKmh) {
    const int s = static_cast<int>(speedKmh);
    if (s < 100) return 0;
    return 600 + 180 * ((s - 100) / 10);
}

bool DrivingTricksController::IsPerfectShift(float relativeSpeed, float upGearLimit) {
    return relativeSpeed >= upGearLimit - kPerfectShiftTolerance && relativeSpeed <= upGearLimit + kPerfectShiftTolerance;
}

void DrivingTricksController::OnGearUp(int gear, float relativeSpeed, float upGearLimit) {
    if (IsFreeRoaming() || gear == 0 || UserData::AutoChangeGears() || !IsPerfectShift(relativeSpeed, upGearLimit)) return;
    CarController* car = playerCar.Get();
    const Vector3 player = car ? car->transform()->position() : Vector3::zero();
    OnTrickScored.Raise({true, kPerfectShiftPoints, player + Vector3::up() + Vector3{-200.0f, 0.0f, 0.0f}});
    AddPoints(static_cast<float>(kPerfectShiftPoints), false);
    ++counts.perfectShifts;
}

// A hard enough hit ends only the close-call combo; the close-pass combo runs on until its timer
// ends it.
void DrivingTricksController::OnPlayerCollision(const Engine::Collision&) {
    CarController* car = playerCar.Get();
    if (isCloseCallComboActive && car && std::fabs(car->CurrentInertia()) > kCollisionInertia) InterruptCloseCallCombo();
}

// Listeners to the multiplier change still see the combo as active, because the flag falls between
// the two events.
void DrivingTricksController::InterruptCloseCallCombo() {
    closeCallComboElapsedTime = 0.0f;
    currentCloseCallComboMultiplier = 1;
    OnCloseCallComboMultiplierChanged.Raise(1);
    isCloseCallComboActive = false;
    OnCloseCallComboEnd.Raise();
}

void DrivingTricksController::InterruptClosePassCombo() {
    closePassComboElapsedTime = 0.0f;
    currentClosePassComboMultiplier = 1;
    OnClosePassComboMultiplierChanged.Raise(1);
    isClosePassComboActive = false;
    OnClosePassComboEnd.Raise();
}

void DrivingTricksController::ShowLabel(int points, Vector3 position) const {
    OnTrickScored.Raise({false, points, position});
}

}  // namespace Korvane
