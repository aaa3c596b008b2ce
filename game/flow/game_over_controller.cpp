/*
 * Fills the results screen from the score controller, the mode's record and RaceState. Start sets
 * off four staggered count-ups and wires the rewarded button; when the video ends,
 * OnRewardedAdFinish doubles the funds and replaces that label's count-up with the final figure.
 * Without a score controller the points and funds show as zero.
 */
#include "game/flow/game_over_controller.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/flow/race_exits.h"
#include "game/profile/game_modes_extensions.h"
#include "game/services/ads_controller.h"
#include "game/services/game_services_controller.h"
#include "game/scoring/score_controller.h"
#include "game/shared/race_state.h"
#include "game/shared/static_data.h"

namespace Korvane {
namespace {

// Counts a label up from 0 to `to` after `delay`, on real time; the label is the tween's target.
void CountUp(Engine::Text* label, float to, float delay, const std::string& pattern, const std::string& suffix) {
    if (!label) return;
    // Set at once, so the label reads zero during its delay.
    label->text = Engine::Format(0.0f, pattern) + suffix;
    // The pattern and suffix are captured by value because the tween outlives this call. It runs
    // on real time since GameplayController::GameOver sets the time scale to 0.
    Engine::Tweens::Value(0.0f, to, GameOverController::kCountSeconds,
                          [label, pattern, suffix](float v) { label->text = Engine::Format(v, pattern) + suffix; })
        .SetTarget(label)
        .SetDelay(delay)
        .SetUpdate(true);
}

}  // namespace

void GameOverController::Start() {
    if (auto* services = GameServicesController::Instance()) (void)services->GetLeaderboardPosition();

    const ScoreController* score = ScoreController::Instance();
    // The same cut GameplayController::GameOver makes for the posted score: 1234.9 becomes 1234 in
    // both.
    const double points = score ? std::trunc(score->Score()) : 0.0;
    const int64_t funds = score ? score->EarnedFunds() : 0;
    CountUp(scoreText.Get(), static_cast<float>(points), kScoreDelay, "0", " <sprite=1>");
    CountUp(recordText.Get(), static_cast<float>(GameModesExtensions::GetRecord(StaticData::CurrentGameMode())), kRecordDelay, "0", "");
    // For a travelled distance of 3,000, DistanceKm gives 3000 * 0.01 / 15 = 2.0.
    CountUp(distanceText.Get(), DistanceKm(RaceState::DistanceTraveled()), kDistanceDelay, "F1", " km <sprite=3>");
    if (auto* label = fundsText.Get()) Engine::Tweens::Kill(label);
    CountUp(fundsText.Get(), static_cast<float>(funds), kFundsDelay, "0", " <sprite=0>");

    // The callback holds a Ref instead of this, because the video may end after the screen has
    // gone; Get() then gives null and nothing is paid here.
    if (auto* ads = AdsController::Instance())
        ads->SetupRewardedButton(rewardedAdButton.Get(), [self = Engine::Ref<GameOverController>(this)] {
            if (auto* screen = self.Get()) screen->OnRewardedAdFinish();
        });
    else if (auto* button = rewardedAdButton.Get())
        button->interactable = false;
}

void GameOverController::OnRewardedAdFinish() {
    if (doubled) return;
    auto* score = ScoreController::Instance();
    if (!score) return;
    // Marked only once a score controller is found, and before paying, so a repeated callback
    // stops at the check above.
    doubled = true;
    score->DoubleFundsEarnedAndApply();
    // A count-up still running would end on the single figure.
    if (auto* label = fundsText.Get()) {
        Engine::Tweens::Kill(label);
        label->text = std::to_string(score->EarnedFunds()) + " <sprite=0>";
    }
    if (auto* button = rewardedAdButton.Get()) button->gameObject()->SetActive(false);
}

void GameOverController::Replay() { ReplayRace(); }

void GameOverController::BackToGarage() { LeaveRaceForGarage(); }

void GameOverController::WatchReplay() {
    // Calling an empty std::function would throw, so an unfilled hook does nothing.
    if (watchReplay) watchReplay();
}

}  // namespace Korvane
