/*
 * Puts recorded presses back into the race's input. Awake installs Apply as the channel's press
 * handler; after that the fixed and per-frame updates tell the channel which slot of the frame has
 * been reached, and it passes the recorded events to Apply.
 */
#include "game/replay/replay_player.h"

#include "game/hud/gameplay_input.h"
#include "game/shared/replay_channel.h"
#include "game/scoring/tutorial_controller.h"

namespace Korvane {

void ReplayPlayer::Apply(const ReplayEvent& event) {
    GameplayInput* input = GameplayInput::Instance();
    switch (event.input) {
        case ReplayInput::GasOn:
        case ReplayInput::GasOff:
            if (input) input->PressGas(event.input == ReplayInput::GasOn);
            break;
        case ReplayInput::BrakeOn:
        case ReplayInput::BrakeOff:
            if (input) input->PressBrake(event.input == ReplayInput::BrakeOn);
            break;
        case ReplayInput::Gear:
            if (input) input->ShiftGear(event.value);
            break;
        case ReplayInput::TutorialNext:
            if (auto* tutorial = TutorialController::Instance()) tutorial->Next();
            break;
        case ReplayInput::Steer:
        case ReplayInput::Tilt:
        case ReplayInput::TimeScale:
            // Readings, taken by the race input and the frame hook themselves.
            break;
    }
}

void ReplayPlayer::Awake() { ReplayChannel::applyPress = Apply; }

// The handler is a single static slot, so this empties it whoever filled it last: a second player
// has to be made after the first is gone.
void ReplayPlayer::OnDestroy() { ReplayChannel::applyPress = {}; }

void ReplayPlayer::FixedUpdate() { ReplayChannel::ApplyPresses(ReplayChannel::CurrentSlot()); }

void ReplayPlayer::Update() { ReplayChannel::ApplyPresses(ReplaySlot::kAfterSteps); }

}  // namespace Korvane
