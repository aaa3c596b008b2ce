/*
 * Indexes UserData::Records by the mode's numeric value; a new record reaches the settings store
 * with UserData::SaveState.
 */
#include "game/profile/game_modes_extensions.h"

#include "game/profile/user_data.h"

namespace Korvane {

int GameModesExtensions::GetRecord(GameMode mode) { return UserData::Records.at(static_cast<size_t>(mode)); }

void GameModesExtensions::SetRecord(GameMode mode, int value) { UserData::Records.at(static_cast<size_t>(mode)) = value; }

}  // namespace Korvane
