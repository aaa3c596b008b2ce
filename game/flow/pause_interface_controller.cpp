/*
 * Passes the pause panel's three choices straight on to RacePause and the race exits, keeping no
 * state.
 */
#include "game/flow/pause_interface_controller.h"

#include "game/flow/race_exits.h"
#include "game/flow/race_pause.h"

namespace Korvane {

void PauseInterfaceController::Resume() { RacePause::Close(); }
void PauseInterfaceController::Menu() { LeaveRaceForGarage(); }
void PauseInterfaceController::Replay() { ReplayRace(); }

}  // namespace Korvane
