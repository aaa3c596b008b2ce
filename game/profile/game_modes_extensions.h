// The best score of each game mode, kept in the profile's record table.
#pragma once

#include "game/shared/game_types.h"

namespace Korvane {

class GameModesExtensions {
public:
    static int GetRecord(GameMode mode);
    static void SetRecord(GameMode mode, int value);
};

}  // namespace Korvane
