/*
 * Switches the garage between its showroom, upgrade and customization panels, and keeps the lock
 * display and the coin balance current. Moving to or from the upgrade and customization screens
 * sets panel visibility first and then tells the panel's own controller to enter or exit. Prices
 * and balances are not stored here, only passed on to labels, so callers refresh them after a
 * change.
 */
#include "game/scenes/menu_interface_controller.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "game/audio/sound_effects.h"
#include "game/profile/user_data.h"
#include "game/scenes/customization_controller.h"
#include "game/scenes/showroom_controller.h"
#include "game/scenes/upgrade_controller.h"
#include "game/shared/scene_names.h"
#include "game/shared/static_data.h"
#include "game/ui/funds_label.h"

namespace Korvane {
namespace {

void ClickSound() {
    if (auto* effects = SoundEffects::Instance()) effects->DefaultUISound();
}

// An empty reference is ignored, and SetActive is called only when the state differs, so a
// repeated call sets off no second activation.
void Show(const Engine::Ref<Engine::GameObject>& panel, bool shown) {
    if (Engine::GameObject* go = panel.Get(); go && go->activeSelf() != shown) go->SetActive(shown);
}

template <class T>
void Show(const Engine::Ref<T>& panel, bool shown) {
    if (T* component = panel.Get()) Show(Engine::Ref<Engine::GameObject>(component->gameObject()), shown);
}

}  // namespace

void MenuInterfaceController::Awake() { instance = this; }

void MenuInterfaceController::Start() { GoToMain(false); }

void MenuInterfaceController::GoToMain(bool playSound) {
    if (playSound) ClickSound();
    Show(mainPanel, false);
}

void MenuInterfaceController::GoToShowroom() {
    ClickSound();
    Show(mainPanel, false);
    Show(showroomPanel, true);
    UpdateFundsUI(true);
}

// Follows StaticData::IsLaunched: the panel is shown while the flag is true and hidden while it is
// false.
void MenuInterfaceController::HideShowroomPanel() { Show(showroomPanel, StaticData::IsLaunched); }

// A car counts as locked only when value is false and the price is not zero. For example, false
// with price 5000 shows the lock panel and hides the options; isDisableToBuy then picks between
// the unlock button and the wheelspin text, so those two do not appear together.
void MenuInterfaceController::SetCarLock(bool value, int64_t price, bool isDisableToBuy) {
    const bool locked = !value && price != 0;
    Show(lockPanel, locked);
    Show(unlockButton, locked && !isDisableToBuy);
    Show(wheelspinOnlyText, locked && isDisableToBuy);
    Show(optionsPanel, !locked);
    if (locked)
        if (auto* text = unlockValueText.Get()) text->text = std::to_string(price) + "<sprite=0>";
    UpdateFundsUI(true);
}

void MenuInterfaceController::UpdateFundsUI(bool withoutAnimation) { FundsLabel::Update(fundsValueText.Get(), withoutAnimation); }

void MenuInterfaceController::FundsWarning() { FundsLabel::Warning(fundsValueText.Get()); }

void MenuInterfaceController::GoToCustomization(CarController* target) {
    ClickSound();
    Show(showroomPanel, false);
    Show(upgradePanel, false);
    Show(customizationPanel, true);
    if (auto* customization = customizationPanel.Get()) customization->EnterCustomization(target);
}

void MenuInterfaceController::GoToUpgrade(CarController* target) {
    ClickSound();
    Show(showroomPanel, false);
    Show(customizationPanel, false);
    Show(upgradePanel, true);
    if (auto* upgrade = upgradePanel.Get()) upgrade->Enter(target);
}

void MenuInterfaceController::ExitCustomization() {
    ClickSound();
    Show(customizationPanel, false);
    Show(upgradePanel, false);
    Show(showroomPanel, true);
    // The reference still reaches the controller although its object has just been deactivated.
    if (auto* customization = customizationPanel.Get()) customization->ExitCustomization();
    UpdateFundsUI(true);
}

void MenuInterfaceController::ExitUpgrade() {
    ClickSound();
    Show(customizationPanel, false);
    Show(upgradePanel, false);
    Show(showroomPanel, true);
    if (auto* upgrade = upgradePanel.Get()) upgrade->Exit();
    // The showroom has its own set of bars, separate from the upgrade panel's, so they are
    // refreshed on the way back.
    if (auto* shown = showroom.Get()) shown->UpdateStatsUI();
    UpdateFundsUI(true);
}

void MenuInterfaceController::ShowSettings(bool shown) {
    ClickSound();
    Show(settingsPanel, shown);
}

void MenuInterfaceController::AddFunds() {
    UserData::AddFunds(kCheatFunds);
    UpdateFundsUI(false);
    ClickSound();
}

void MenuInterfaceController::WheelSpin() { StartCoroutine(OpenWheelSpin()); }

Engine::Coroutine MenuInterfaceController::OpenWheelSpin() {
    float counter = 0.0f;
    while (counter < 1.0f) {
        // Twice the unscaled time is added, so the wait lasts about half a second and runs on even
        // at a time scale of zero.
        counter += Engine::Time::unscaledDeltaTime() * 2.0f;
        co_await Engine::WaitForNextFrame();
    }
    Engine::SceneManager::LoadSceneAsync(kWheelSpinSceneName);
}

}  // namespace Korvane
