/*
 * Polls the keys and the pad once a frame and turns presses into calls on the garage's
 * controllers. Which panel is open is read from the scene objects themselves, so no state is kept
 * here. Update goes in order from tab change to back to showroom, and its early returns keep a
 * press from reaching a later stage.
 */
#include "game/scenes/garage_keyboard.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/input/game_controllers.h"
#include "engine/input/input.h"
#include "game/scenes/customization_controller.h"
#include "game/scenes/menu_interface_controller.h"
#include "game/scenes/menu_scene.h"
#include "game/scenes/showroom_controller.h"
#include "game/scenes/upgrade_controller.h"

namespace Korvane {
namespace {

// A missing panel counts as closed, and so does one whose parent is hidden.
bool Open(const Engine::GameObject* panel) { return panel && panel->activeInHierarchy(); }

bool PadDown(Engine::PadButton button) { return Engine::GameControllers::GetButtonDown(button); }

// The tab `step` places on from the one shown, staying within the three.
CustomizationState NextTab(CustomizationState shown, int step) {
    // The clamp needs Paint and Wheels to be the lowest and highest tab values. A step of +1 on
    // Wheels stays on Wheels instead of wrapping round.
    const int first = static_cast<int>(CustomizationState::Paint), last = static_cast<int>(CustomizationState::Wheels);
    return static_cast<CustomizationState>(std::clamp(static_cast<int>(shown) + step, first, last));
}

}  // namespace

void GarageKeyboard::Update() {
    using Engine::Input;
    using Engine::KeyCode;
    using Engine::PadButton;
    MenuInterfaceController* garage = menu.Get();
    if (!garage) return;
    if (CustomizationController* tuning = garage->customizationPanel.Get(); tuning && Open(tuning->gameObject())) {
        // Both shoulders pressed in one frame cancel out: 1 - 1 = 0.
        const int step = (PadDown(PadButton::RightShoulder) ? 1 : 0) - (PadDown(PadButton::LeftShoulder) ? 1 : 0);
        if (step != 0 && tuning->State() != CustomizationState::None)
            tuning->SetCustomizationState(NextTab(tuning->State(), step));
    }
    if (Input::GetKeyDown(KeyCode::Escape) || PadDown(PadButton::B)) {
        // Settings are tested first because they can lie over another panel, so one press closes
        // one layer.
        if (Open(garage->settingsPanel.Get())) garage->ShowSettings(false);
        else if (garage->upgradePanel && Open(garage->upgradePanel->gameObject())) garage->ExitUpgrade();
        else if (garage->customizationPanel && Open(garage->customizationPanel->gameObject())) garage->ExitCustomization();
        // Returns even if nothing was open; otherwise the showroom, uncovered by this press, could
        // act on another key in the same frame.
        return;
    }
    // Only the showroom answers the other keys, and not under the settings.
    if (!Open(garage->showroomPanel.Get()) || Open(garage->settingsPanel.Get())) return;
    ShowroomController* showroom = garage->showroom.Get();
    if (!showroom) return;
    // One action a frame, with left winning over right. Racing also needs the options panel open.
    if (Input::GetKeyDown(KeyCode::Left) || Input::GetKeyDown(KeyCode::A) || PadDown(PadButton::DPadLeft)) showroom->PreviousCar();
    else if (Input::GetKeyDown(KeyCode::Right) || Input::GetKeyDown(KeyCode::D) || PadDown(PadButton::DPadRight)) showroom->NextCar();
    else if ((Input::GetKeyDown(KeyCode::Return) || PadDown(PadButton::A)) && Open(garage->optionsPanel.Get())) RaceFromGarage(gameObject());
}

}  // namespace Korvane
