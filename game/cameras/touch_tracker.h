// Follows one finger across frames for the touch-look components: the first finger down is tracked until
// it lifts; other fingers are ignored meanwhile.
#pragma once

#include <functional>

#include "engine/math/vector.h"

namespace Korvane {

class TouchTracker {
public:
    // Reads this frame's touches; `moved(previous, current)` for each movement of the tracked finger.
    void Update(const std::function<void(Engine::Vector2, Engine::Vector2)>& moved);
    int TrackedFinger() const { return rotationTouchID; }

private:
    int rotationTouchID = -1;
    Engine::Vector2 previousTouchPosition{};
};

}  // namespace Korvane
