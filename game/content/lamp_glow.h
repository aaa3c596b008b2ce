// Headlights that light the road ahead at night, and the glow of tail lamps, on a car template.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/vector.h"

namespace Korvane::LampGlow {

// Lamp positions in the space of `model`, whose origin sits on the ground between the wheels.
void Add(Engine::GameObject* model, const std::vector<Engine::Vector3>& headLamps,
         const std::vector<Engine::Vector3>& tailLamps);

}  // namespace Korvane::LampGlow
