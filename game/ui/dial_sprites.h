// The race dial's art, drawn by code: a thick ring for its arcs, the tick marks round its sweep and the
// needle. White, so the HUD tints each piece.
#pragma once

#include <memory>

namespace Engine {
struct Sprite;
}

namespace Korvane::DialSprites {

// The dial's sweep: from value 0 at 210 degrees (lower left) clockwise to value 1 at -30 (lower right);
// the open third below holds the speed.
inline constexpr float kStartDegrees = 210.0f, kSweepDegrees = 240.0f;

// A ring as wide as the sprite with a 9 % stroke, for radially filled arcs.
std::shared_ptr<Engine::Sprite> ArcRing();
// Eleven major ticks (values 0, 0.1 ... 1) with a minor one between each, on the outer edge of the sweep.
std::shared_ptr<Engine::Sprite> Ticks();
// A tapered needle pointing up, round at both ends.
std::shared_ptr<Engine::Sprite> Needle();

}  // namespace Korvane::DialSprites
