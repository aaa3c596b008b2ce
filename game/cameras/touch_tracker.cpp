/*
 * Claims a finger when it begins and reports its moves until it leaves the touch list.
 */
#include "game/cameras/touch_tracker.h"

#include "engine/input/input.h"

namespace Korvane {

void TouchTracker::Update(const std::function<void(Engine::Vector2, Engine::Vector2)>& moved) {
    using Engine::TouchPhase;
    const auto& touches = Engine::Input::touches();
    if (touches.empty()) {
        rotationTouchID = -1;
        return;
    }
    bool seen = false;
    for (const Engine::Touch& touch : touches) {
        if (touch.phase == TouchPhase::Began) {
            if (rotationTouchID == -1) {
                rotationTouchID = touch.fingerId;
                // Seeds the first movement, which is thus measured from where the finger came
                // down.
                previousTouchPosition = touch.position;
                seen = true;
            }
        } else if (touch.fingerId == rotationTouchID) {
            seen = true;
            if (touch.phase == TouchPhase::Moved) {
                moved(previousTouchPosition, touch.position);
                previousTouchPosition = touch.position;
            }
        }
    }
    // A tracked finger absent from the list is let go. Fingers already down cannot take over, as
    // only a beginning touch is claimed.
    if (!seen) rotationTouchID = -1;
}

}  // namespace Korvane
