#include "game/hud/keyboard_controls.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/ui/button.h"
#include "game/shared/race_state.h"
#include "game/hud/gameplay_input.h"
#include "game/profile/user_data.h"
#include "game/scoring/tutorial_controller.h"
#include "game/vehicle/car_controller.h"

namespace Korvane {
namespace {

using Engine::Input;
using Engine::KeyCode;

bool Pressed(KeyCode a, KeyCode b) { return Input::GetKeyDown(a) || Input::GetKeyDown(b); }
bool Released(KeyCode a, KeyCode b) { return Input::GetKeyUp(a) || Input::GetKeyUp(b); }
bool Held(KeyCode a, KeyCode b) { return Input::GetKey(a) || Input::GetKey(b); }

void AnswerTutorialPanel() {
    if (!TutorialController::Instance()) return;
    for (const char* path : {"UI/Tutorial/PerfectGearUpPanel/OkButton", "UI/Tutorial/PerfectStartPanel/OkButton",
                             "UI/Tutorial/GasPanel/OkButton"}) {
        Engine::GameObject* go = Engine::GameObject::Find(path);
        auto* button = go ? go->GetComponent<Engine::Button>() : nullptr;
        if (button && button->CanBePressed()) {
            button->Click();
            return;
        }
    }
}

}  // namespace

void KeyboardControls::Update() {
    GameplayInput* input = GameplayInput::Instance();
    if (!input) return;
    if (Pressed(KeyCode::Up, KeyCode::W)) input->PressGas(true);
    if (Released(KeyCode::Up, KeyCode::W)) input->PressGas(false);
    if (Pressed(KeyCode::Down, KeyCode::S)) input->PressBrake(true);
    if (Released(KeyCode::Down, KeyCode::S)) input->PressBrake(false);
    if (Input::GetKeyDown(KeyCode::Return)) AnswerTutorialPanel();

    const int direction = (Held(KeyCode::Right, KeyCode::D) ? 1 : 0) - (Held(KeyCode::Left, KeyCode::A) ? 1 : 0);
    if (UserData::Steering() == SteeringType::Tilt) {
        // Only while the keys steer (or the tilt settles back), so other drivers of the tilt keep it.
        if (direction != 0 || tilt != 0.0f) {
            // Real time: the tilt is the player's hand, and it moves while the game is frozen too.
            tilt = Engine::Mathf::MoveTowards(tilt, static_cast<float>(direction) * maxTiltDegrees,
                                              tiltDegreesPerSecond * Engine::Time::unscaledDeltaTime());
            input->SetTiltAngle(tilt);
        }
    } else if (direction != heldDirection) {
        input->HoldSteer(direction);
    }
    heldDirection = direction;

    CarController* car = RaceState::CurrentCar();
    if (car && !UserData::AutoChangeGears()) {
        if (Pressed(KeyCode::E, KeyCode::LeftShift)) input->ShiftGear(car->CurrentGear() + 1);
        if (Input::GetKeyDown(KeyCode::Q)) input->ShiftGear(car->CurrentGear() - 1);
    }
}

}  // namespace Korvane
