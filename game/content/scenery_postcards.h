// The play menu's picture of each road: its scenery painted by code in the scenery's palette (sky, ground,
// the road running to the horizon, the landmarks of the place). Cheap to make, so the menu needs no
// offscreen render of the road at start-up.
#pragma once

#include <memory>

#include "game/shared/game_types.h"

namespace Engine {
class Texture;
}

namespace Korvane {

inline constexpr int kPostcardWidth = 384, kPostcardHeight = 216;

// Made once per scenery, on first use.
std::shared_ptr<Engine::Texture> SceneryPostcard(TerrainType terrain);

}  // namespace Korvane
