// Placing an element at one of the nine anchor points of its parent.
#pragma once

#include "engine/math/vector.h"

namespace Engine {
class RectTransform;
}

namespace Korvane::UITools {

enum class UIAnchorPosition {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};

// Sets the pivot, both anchors to the anchor's point and the anchored position. A value outside the nine
// leaves the anchors as they are.
void SetUIElementPosition(Engine::RectTransform* target, Engine::Vector2 position, UIAnchorPosition anchor, Engine::Vector2 pivot);

}  // namespace Korvane::UITools
