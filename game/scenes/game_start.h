// How the executable starts the game: scenes registered, first scene loaded, report members filled.
#pragma once

#include "engine/app/runner.h"

namespace Korvane {

Engine::GameHooks MakeGameHooks();

}  // namespace Korvane
