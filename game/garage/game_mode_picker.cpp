/*
 * Turns a button's integer into the GameMode kept in StaticData.
 */
#include "game/garage/game_mode_picker.h"

#include "game/shared/static_data.h"

namespace Korvane {

void GameModePicker::ChooseGameMode(int gameMode) { StaticData::SetCurrentGameMode(static_cast<GameMode>(gameMode)); }

}  // namespace Korvane
