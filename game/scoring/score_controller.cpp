/*
 * Keeps the running score of a race and turns it into coins. InitializeScores clears the totals,
 * then UpdateScore adds distance points and fills the incentive bar, while AddScore takes trick
 * points from outside. A full bar doubles the distance multiplier or adds coins, in turn.
 * OnGameOver converts the score, settles the record and pays the profile, after which
 * DoubleFundsEarnedAndApply can pay the same sum again. Free roaming earns no score.
 */
#include "game/scoring/score_controller.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "game/profile/game_modes_extensions.h"
#include "game/shared/race_state.h"
#include "game/shared/static_data.h"
#include "game/profile/user_data.h"
#include "game/services/game_services_controller.h"
#include "game/vehicle/car_controller.h"

namespace Korvane {
namespace {

// The payout factor is the single-precision 0.009 applied to the double score: 1000 points pay 8, not 9.
constexpr double kFundsPerPoint = static_cast<double>(0.009f);
constexpr float kAchievementSpeed = 120.0f;

float RoadBonus(RoadType road) {
    switch (road) {
        case RoadType::Highway: return 0.0f;
        case RoadType::HighwayTwoLanes: return 10.0f;
        case RoadType::SingleLaneTwoLanes: return 20.0f;
        case RoadType::HighwayNight: return 30.0f;
    }
    return 0.0f;
}

bool FreeRoaming() { return StaticData::CurrentGameMode() == GameMode::FreeRoaming; }

}  // namespace

void ScoreController::Awake() {
    instance = this;
    bonus = RoadBonus(StaticData::CurrentRoad());
}

void ScoreController::SetIncentiveProgress(float value) {
    incentiveProgress = Engine::Mathf::Clamp01(value);
    incentiveFillAmount = incentiveProgress;
}

void ScoreController::InitializeScores() {
    try {
        score = 0.0;
        earnedFunds = 0;
        currentCar = RaceState::CurrentCar();
        SetIncentiveProgress(0.0f);
        scoreMultiplyer = 1.0f;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("Scores init failed with error: ") + e.what());
    }
}

// 3 m at 150 km/h with multiplier 2 gives 3 * 150 / 1000 * 2 = 0.9 points. Off the opposite lane,
// or at half the top speed or less, the bar holds its level instead of falling.
void ScoreController::UpdateScore(float amount, float currentSpeed) {
    if (FreeRoaming()) return;
    const float points = amount * currentSpeed / 1000.0f * scoreMultiplyer;
    score += points;
    CarController* car = currentCar.Get();
    const bool againstTraffic = car && currentSpeed > car->TopSpeed() / 2.0f && car->OnOppositeLane();
    const float rate = againstTraffic ? kIncentiveRate : 0.0f;
    SetIncentiveProgress(incentiveProgress + Engine::Time::fixedDeltaTime() * rate);
    CheckIncentive();
}

int64_t ScoreController::IncentiveFunds() {
    return std::max(kMinIncentiveFunds, static_cast<int64_t>(static_cast<double>(UserData::Funds()) * 0.05));
}

// The text announces the reward of the next full bar, not the one just given. Coins gather in
// earnedFunds and reach the profile only at the end of the race.
void ScoreController::CheckIncentive() {
    if (incentiveProgress < 1.0f) return;
    if (currentIncentiveType == ScoreIncenitiveType::DoubleScore) {
        scoreMultiplyer *= 2.0f;
        currentIncentiveType = ScoreIncenitiveType::ExtraFunds;
        incentiveText = std::to_string(IncentiveFunds()) + "<sprite=0>";
    } else {
        earnedFunds += IncentiveFunds();
        currentIncentiveType = ScoreIncenitiveType::DoubleScore;
        incentiveText = "x2 <sprite=1>";
    }
    SetIncentiveProgress(0.0f);
}

// With a road bonus of 20, 600 points become 720. The incentive multiplier does not apply here.
void ScoreController::AddScore(float amount, bool applyBonus) {
    if (FreeRoaming()) return;
    const float points = applyBonus ? amount + amount * bonus * 0.01f : amount;
    score += points;
}

// A score of 10000 with 100 earned coins gives 89 + 100 = 189, doubled to 378.
int64_t ScoreController::FundsAtTheEnd() const { return (earnedFunds + static_cast<int64_t>(std::trunc(score * kFundsPerPoint))) * 2; }

// Replaces earnedFunds with the final payout, so FundsAtTheEnd no longer gives the right sum
// afterwards and a second call would convert the score again.
void ScoreController::OnGameOver() {
    earnedFunds = FundsAtTheEnd();
    // The record is raised first: paying saves the profile, and that one save must carry both.
    const GameMode mode = StaticData::CurrentGameMode();
    if (score > static_cast<double>(GameModesExtensions::GetRecord(mode)))
        GameModesExtensions::SetRecord(mode, static_cast<int>(std::trunc(score)));
    UserData::AddFunds(earnedFunds);
    if (earnedFunds > 0) OnFundsPaid.Raise(earnedFunds);
}

// Paying comes before doubling: after a payout of 378 the profile gets another 378 and earnedFunds
// shows 756.
void ScoreController::DoubleFundsEarnedAndApply() {
    UserData::AddFunds(earnedFunds);
    earnedFunds *= 2;
}

void ScoreController::CheckAchievements() {
    CarController* car = currentCar.Get();
    if (!car || car->CurrentSpeed() <= kAchievementSpeed) return;
    if (auto* services = GameServicesController::Instance()) services->UnlockAchievement(services->speedAchievementId);
}

}  // namespace Korvane
