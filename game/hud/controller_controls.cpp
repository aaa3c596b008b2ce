/*
 * Polls the pad each frame and hands the result to GameplayInput. Triggers, stick and d-pad are
 * passed on as held states, including the released ones, while the shoulder buttons and A act only
 * in the frame they go down.
 */
#include "game/hud/controller_controls.h"

#include "engine/input/game_controllers.h"
#include "game/hud/gameplay_input.h"
#include "game/hud/hold_button.h"
#include "game/hud/keyboard_controls.h"

namespace Korvane {

void ControllerControls::Update() {
    using Engine::GameControllers;
    using Engine::PadAxis;
    using Engine::PadButton;
    GameplayInput* input = GameplayInput::Instance();
    // With no pad left (one unplugged mid-press) everything reads released, so nothing stays held.
    if (!input) return;
    const float stick = GameControllers::GetAxis(PadAxis::LeftX);
    const bool right = stick >= stickTurn || GameControllers::GetButton(PadButton::DPadRight);
    const bool left = stick <= -stickTurn || GameControllers::GetButton(PadButton::DPadLeft);
    // Opposite directions cancel out: the stick at 0.5 with the d-pad pressed left gives 1 - 1 =
    // 0, so neither turn button is held.
    input->HoldControls(HoldSource::Controller, GameControllers::GetAxis(PadAxis::RightTrigger) >= triggerPress,
                        GameControllers::GetAxis(PadAxis::LeftTrigger) >= triggerPress, (right ? 1 : 0) - (left ? 1 : 0));
    if (GameControllers::GetButtonDown(PadButton::RightShoulder)) input->ClickGearButton(true);
    if (GameControllers::GetButtonDown(PadButton::LeftShoulder)) input->ClickGearButton(false);
    if (GameControllers::GetButtonDown(PadButton::A)) AnswerTutorialPanel();
}

}  // namespace Korvane
