// How a screen asks for the next scene: the scene, and how long the screen stays up before the load starts.
// The scene loader with its cover takes these over once it is installed; until then the load starts after
// the delay on real time (the game may be frozen when a screen asks).
#pragma once

#include <functional>

#include "game/shared/game_types.h"

namespace Korvane::SceneLoadRequest {

using Handler = std::function<void(ScenesId scene, float startDelay)>;

// An empty handler puts the plain delayed load back.
void SetHandler(Handler handler);
// Single-scene load of `scene` after `startDelay` seconds of real time.
void Load(ScenesId scene, float startDelay);

}  // namespace Korvane::SceneLoadRequest
