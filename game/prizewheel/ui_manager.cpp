/*
 * Decides which of the free, paid and video buttons can be seen and used, and starts spins through
 * SpinScroller. A spin click passes to StartSpin, and SpinCompleted makes the buttons usable again
 * for the turn type. The spin count lives in the settings store and is read back on each check,
 * while the coin counter lives in _coins and is written out on pause.
 */
#include "game/prizewheel/ui_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/storage/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/prizewheel/config.h"
#include "game/prizewheel/spin_scroller.h"
#include "game/prizewheel/spin_turn_timer.h"
#include "game/prizewheel/watch_video_spin_wheel.h"
#include "game/profile/user_data.h"
#include "game/shared/game_types.h"

namespace Spinvale {

namespace {
void Show(const Engine::Ref<Engine::Button>& button, bool shown) {
    if (button) button->gameObject()->SetActive(shown);
}
void Usable(const Engine::Ref<Engine::Button>& button, bool usable) {
    if (button) button->interactable = usable;
}
}  // namespace

UIManager* UIManager::Instance() {
    if (!instance) instance = Engine::FindObjectOfType<UIManager>(true);
    return instance.Get();
}

// Reads the store, not _spins, so checks made after SetSpins see the new value. Awake stores a
// count first, so the default of 2 matters only to earlier calls.
int UIManager::Spins() const { return Engine::Settings().GetInt(SPIN_COUNT, 2); }

void UIManager::SetSpins(int value) {
    _spins = value;
    Engine::Settings().SetInt(SPIN_COUNT, value);
    Engine::Settings().Save();
    if (spinCostText && value != 0) spinCostText->text = "Spin";
    if (spinsText) spinsText->text = "Spins " + std::to_string(value);
}

void UIManager::SetCoins(int value) {
    _coins = value;
    if (coinsText) coinsText->text = std::to_string(value);
}

void UIManager::Awake() {
    if (!instance) instance = this;
    // The count has to be stored before the buttons are set, because their visibility is read from
    // Spins().
    SetSpins(Engine::Settings().GetInt(SPIN_COUNT, 3));
    SetCoins(Engine::Settings().GetInt(COINS_COUNT, 3000));
    SetTurnType();
    if (spinTurnType == TurnType::FreeOnly) {
        Show(spinBtnFree, Spins() > 0);
        Show(spinBtnPaid, false);
    } else {
        // With both turn types on, the paid button is shown first; the free one appears when the
        // timer calls ActivateFreeSpin.
        Show(spinBtnPaid, Spins() > 0);
        Show(spinBtnFree, false);
    }
    ShowRewardedButtonWhenOut();
    // The handlers hold a Ref and test it on each click instead of relying on a raw this pointer.
    Engine::Ref<UIManager> self(this);
    if (spinBtnFree)
        clicks.push_back(spinBtnFree->onClick.Listen([self] {
            if (self) self->OnClickFreeSpin();
        }));
    if (spinBtnPaid)
        clicks.push_back(spinBtnPaid->onClick.Listen([self] {
            if (self) self->OnClickPaidSpin();
        }));
    // Runs after SetCoins, so the coin label ends up showing UserData::Funds() and not the counter
    // loaded above.
    UpdateUI();
}

void UIManager::Start() {
    if (!RewardedVideo::setupButton || !rewardedAdButton) return;
    Engine::Ref<UIManager> self(this);
    RewardedVideo::setupButton(rewardedAdButton.Get(), [self] {
        if (self) self->OnRewardedAdFinish();
    });
}

void UIManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UIManager::SetTurnType() {
    Config* config = Config::Instance();
    const bool freeTurn = config && config->freeTurn, paidTurn = config && config->paidTurn;
    // With neither flag set, or without a Config, the result is FreeOnly.
    spinTurnType = freeTurn && paidTurn ? TurnType::Both : paidTurn ? TurnType::PaidOnly : TurnType::FreeOnly;
}

void UIManager::UpdateUI() {
    if (Config* config = Config::Instance()) {
        const UITheme& theme = config->CurrentTheme();
        for (auto& image : borderSpriteRend)
            if (image) image->sprite = theme.borderSprite;
        for (auto& image : arrowSpriteRend)
            if (image) image->sprite = theme.arrowSprite;
    }
    if (coinsText) coinsText->text = std::to_string(Korvane::UserData::Funds());
}

void UIManager::OnThemeChanged(int themeID) {
    if (Config* config = Config::Instance()) config->selectedTheme = themeID;
    UpdateUI();
}

void UIManager::ShowChange(int val) {
    // Negative numbers bring their own minus sign, so only gains get a plus: 2 reads "+ 2" and -1
    // reads " -1".
    if (animTextCost) animTextCost->text = std::string(val > 0 ? "+" : "") + " " + std::to_string(val);
    if (_animCost) _animCost->SetActive(true);
}

void UIManager::ShowRewardedButtonWhenOut() { Show(rewardedAdButton, Spins() <= 0); }

// The new count is stored before the buttons are refreshed, since both checks read it back. Going
// from 1 to 0 hides the paid button and shows the video button; a finished video's +2 reverses
// that.
void UIManager::UpdateSpin(int val) {
    ShowChange(val);
    SetSpins(val + Spins());
    ShowRewardedButtonWhenOut();
    Show(spinBtnPaid, Spins() > 0);
}

void UIManager::UpdateCoins(int val) {
    ShowChange(val);
    SetCoins(Coins() + val);
    Engine::Log::Message("Got Coins " + std::to_string(val));
}

void UIManager::OnClickPaidSpin() {
    if (Spins() <= 0) return;
    SpinScroller* scroller = SpinScroller::Instance();
    // One spin at a time: a click while the strip runs would pay for nothing.
    if (scroller && scroller->spinning) return;
    UpdateSpin(-1);
    // Stays unusable until SpinCompleted has checked the coins against the turn's cost.
    Usable(spinBtnPaid, false);
    if (scroller) scroller->StartSpin();
}

void UIManager::OnClickFreeSpin() {
    SpinScroller* scroller = SpinScroller::Instance();
    if (scroller && scroller->spinning) return;
    if (spinTimer) {
        // Stores the new stamp before the timer is switched on, so that its OnEnable reads this
        // one and not the previous one.
        spinTimer->BeginWait();
        spinTimer->gameObject()->SetActive(true);
    }
    Show(spinBtnFree, false);
    if (scroller) scroller->StartSpin();
}

void UIManager::SpinCompleted() {
    switch (spinTurnType) {
        case TurnType::PaidOnly: Usable(spinBtnPaid, IsPaidTurnPossible()); break;
        case TurnType::Both:
            // ActivateFreeSpin hides the paid button, so with both turn types it has to be shown
            // again after the free spin.
            Show(spinBtnPaid, Spins() > 0);
            Usable(spinBtnPaid, IsPaidTurnPossible());
            break;
        case TurnType::FreeOnly: Usable(spinBtnFree, true); break;
    }
    // Ends the effect that RewardPlayer switched on.
    if (SpinScroller* scroller = SpinScroller::Instance(); scroller && scroller->particleAnim) scroller->particleAnim->SetActive(false);
}

bool UIManager::IsPaidTurnPossible() const {
    Config* config = Config::Instance();
    // Without a Config the cost counts as 0, so a balance of zero is enough.
    return Coins() >= (config ? config->spinTurnCost : 0);
}

// The free spin replaces the paid button, so a waiting free turn is used before a paid one.
void UIManager::ActivateFreeSpin() {
    Usable(spinBtnFree, true);
    Show(spinBtnFree, true);
    Show(spinBtnPaid, false);
}

void UIManager::ActivateWatchVideo() { Usable(rewardedAdButton, true); }

void UIManager::OnRewardedAdFinish() {
    UpdateSpin(2);
    if (rewardedAdButton)
        if (auto* video = rewardedAdButton->GetComponent<WatchVideoSpinWheel>()) video->Reset();
}

void UIManager::OnClickBack() {
    // The time scale is global and would carry over into the next scene if it were left changed.
    Engine::Time::SetTimeScale(1);
    if (loadMenu) {
        loadMenu();
        return;
    }
    StartCoroutine(LoadMenuAfter(0.5f));
}

Engine::Coroutine UIManager::LoadMenuAfter(float seconds) {
    // Waits in real time, so the delay does not depend on the time scale.
    co_await Engine::WaitForSecondsRealtime(seconds);
    Engine::SceneManager::LoadScene(static_cast<int>(Korvane::ScenesId::Menu));
}

void UIManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    // The one place in this class that stores the coin counter; SetCoins changes only memory and
    // the label.
    Engine::Settings().SetInt(COINS_COUNT, Coins());
    Engine::Settings().SetInt(SPIN_COUNT, Spins());
    Engine::Settings().Save();
}

}  // namespace Spinvale
