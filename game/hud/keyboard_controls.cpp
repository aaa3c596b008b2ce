/*
 * Reads the keyboard once a frame and passes it on to GameplayInput. Pedals and steering are sent
 * as held states under the keyboard's own hold source, so letting go of a key shows in the next
 * frame's call. Gear keys and Return act only on the frame they go down.
 */
#include "game/hud/keyboard_controls.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "game/hud/gameplay_input.h"
#include "game/hud/hold_button.h"
#include "game/scoring/tutorial_controller.h"

namespace Korvane {
namespace {

using Engine::Input;
using Engine::KeyCode;

bool Held(KeyCode a, KeyCode b) { return Input::GetKey(a) || Input::GetKey(b); }

}  // namespace

bool AnswerTutorialPanel() {
    if (!TutorialController::Instance()) return false;
    // The first button that can be pressed takes the click and ends the search, so one Return
    // answers at most one panel.
    for (const char* path : {"UI/Tutorial/PerfectGearUpPanel/OkButton", "UI/Tutorial/PerfectStartPanel/OkButton",
                             "UI/Tutorial/GasPanel/OkButton"}) {
        Engine::GameObject* go = Engine::GameObject::Find(path);
        auto* button = go ? go->GetComponent<Engine::Button>() : nullptr;
        if (button && button->CanBePressed()) {
            button->Click();
            return true;
        }
    }
    return false;
}

void KeyboardControls::Update() {
    GameplayInput* input = GameplayInput::Instance();
    if (!input) return;
    // Opposite sides cancel: Left with D gives 1 - 1 = 0, while Right with D still gives 1.
    const int direction = (Held(KeyCode::Right, KeyCode::D) ? 1 : 0) - (Held(KeyCode::Left, KeyCode::A) ? 1 : 0);
    input->HoldControls(HoldSource::Keyboard, Held(KeyCode::Up, KeyCode::W) || Input::GetKey(KeyCode::Space),
                        Held(KeyCode::Down, KeyCode::S), direction);
    if (Input::GetKeyDown(KeyCode::Return)) AnswerTutorialPanel();
    if (Input::GetKeyDown(KeyCode::E) || Input::GetKeyDown(KeyCode::LeftShift)) input->ClickGearButton(true);
    if (Input::GetKeyDown(KeyCode::Q) || Input::GetKeyDown(KeyCode::RightShift)) input->ClickGearButton(false);
}

}  // namespace Korvane
