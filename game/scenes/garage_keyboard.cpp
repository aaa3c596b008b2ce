#include "game/scenes/garage_keyboard.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "game/scenes/customization_controller.h"
#include "game/scenes/menu_interface_controller.h"
#include "game/scenes/menu_scene.h"
#include "game/scenes/showroom_controller.h"
#include "game/scenes/upgrade_controller.h"

namespace Korvane {
namespace {

bool Open(const Engine::GameObject* panel) { return panel && panel->activeInHierarchy(); }

}  // namespace

void GarageKeyboard::Update() {
    using Engine::Input;
    using Engine::KeyCode;
    MenuInterfaceController* garage = menu.Get();
    if (!garage) return;
    if (Input::GetKeyDown(KeyCode::Escape)) {
        if (Open(garage->settingsPanel.Get())) garage->ShowSettings(false);
        else if (garage->upgradePanel && Open(garage->upgradePanel->gameObject())) garage->ExitUpgrade();
        else if (garage->customizationPanel && Open(garage->customizationPanel->gameObject())) garage->ExitCustomization();
        return;
    }
    // Only the showroom answers the other keys, and not under the settings.
    if (!Open(garage->showroomPanel.Get()) || Open(garage->settingsPanel.Get())) return;
    ShowroomController* showroom = garage->showroom.Get();
    if (!showroom) return;
    if (Input::GetKeyDown(KeyCode::Left) || Input::GetKeyDown(KeyCode::A)) showroom->PreviousCar();
    else if (Input::GetKeyDown(KeyCode::Right) || Input::GetKeyDown(KeyCode::D)) showroom->NextCar();
    else if (Input::GetKeyDown(KeyCode::Return) && Open(garage->optionsPanel.Get())) RaceFromGarage(gameObject());
}

}  // namespace Korvane
