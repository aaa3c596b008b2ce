// The strip lives in wheel units (a slice is 7.5 wide): its transforms hold units, which the 2D colliders
// read, and its UI rectangles the same place in canvas pixels.
#pragma once

#include "engine/math/vector.h"

namespace Engine {
class GameObject;
}

namespace Spinvale {

inline constexpr float kPixelsPerUnit = 32.0f;

// Places the object at (x, y) units in its parent, both as transform and as UI rectangle.
void PlaceInStrip(Engine::GameObject* go, Engine::Vector2 units);

}  // namespace Spinvale
