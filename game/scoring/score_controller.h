// The score of one race: distance points at speed, trick points with the road bonus, the opposite-lane
// incentive bar with its alternating rewards, and the payout and record at the end of the race.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/reset_on_copy.h"

namespace Korvane {

class CarController;

enum class ScoreIncenitiveType : int { DoubleScore = 0, ExtraFunds = 1 };

// What ScoreController shows; a copy starts afresh.
struct ScoreIncentiveBar {
    // The bar image's fill amount and the label text; the HUD shows them.
    float incentiveFillAmount = 0.0f;
    std::string incentiveText;
};

// Run-time state of ScoreController; a copy starts afresh.
struct ScoreControllerState {
    double score = 0.0;
    int64_t earnedFunds = 0;
    float bonus = 0.0f;
    float incentiveProgress = 0.0f;
    ScoreIncenitiveType currentIncentiveType = ScoreIncenitiveType::DoubleScore;
    float scoreMultiplyer = 1.0f;
    Engine::Ref<CarController> currentCar;
};

class ScoreController final : public Engine::Behaviour,
                              public Engine::ResetOnCopy<ScoreIncentiveBar>,
                              private Engine::ResetOnCopy<ScoreControllerState> {
    ENGINE_COMPONENT(ScoreController)
public:
    ScoreController() = default;

    static ScoreController* Instance() { return instance.Get(); }
    // Raised by the game over of a run that pays coins, after the payout is saved; the sounds chime on it.
    static inline Engine::Event<int64_t> OnFundsPaid;

    // Incentive rate per second while fast on the opposite carriageway: the bar fills in about 14.3 s.
    static constexpr float kIncentiveRate = 0.07f;
    static constexpr int64_t kMinIncentiveFunds = 100;

    double Score() const { return score; }
    int64_t EarnedFunds() const { return earnedFunds; }
    // What OnGameOver would pay if the race ended now.
    int64_t FundsAtTheEnd() const;
    // Road bonus in percent, taken from the selected road when the component is created.
    float Bonus() const { return bonus; }
    float IncentiveProgress() const { return incentiveProgress; }
    // Clamps to [0, 1] and fills the bar.
    void SetIncentiveProgress(float value);
    ScoreIncenitiveType CurrentIncentiveType() const { return currentIncentiveType; }
    float ScoreMultiplyer() const { return scoreMultiplyer; }

    void InitializeScores();
    // `amount`: metres along the road since the last physics step; `currentSpeed`: km/h.
    void UpdateScore(float amount, float currentSpeed);
    void AddScore(float amount, bool applyBonus = false);
    // Pays out and updates the record; once per race.
    void OnGameOver();
    // After a rewarded video: the race's coins paid a second time, and shown doubled.
    void DoubleFundsEarnedAndApply();
    void CheckAchievements();

    // The coin bonus the next ExtraFunds reward pays: 5 % of the player's funds, at least 100.
    static int64_t IncentiveFunds();

    void Awake() override;

private:
    static inline Engine::Ref<ScoreController> instance;

    void CheckIncentive();
};

}  // namespace Korvane
