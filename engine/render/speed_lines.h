// Streaks that rush out towards the edges of the view at speed. Sits on a camera; the game sets `amount`
// from how fast the followed car goes, and the renderer draws the streaks over the finished frame.
#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace Engine {

class SpeedLines final : public Component {
    ENGINE_COMPONENT(SpeedLines)
public:
    // 0 draws nothing; 1 is the longest, brightest and busiest the streaks get.
    float amount = 0.0f;
    int count = 40;
    Color color{1.0f, 1.0f, 1.0f, 0.6f};
    // Where the streaks start, as a share of the way from the middle of the view to its corners: the
    // middle, where the player looks, stays clear.
    float clearMiddle = 0.55f;
    // Seconds a streak takes to run from its start to the edge.
    float travelTime = 0.35f;

    // Advanced by the renderer as it draws.
    float phase = 0.0f;
};

}  // namespace Engine
