// Every scene of the game, registered by number and by name before the first load.
#pragma once

#include "game/shared/scene_names.h"

namespace Korvane {

void RegisterGameScenes();

}  // namespace Korvane
