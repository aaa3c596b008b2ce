// Turns the sky slowly so clouds drift over a long drive.
#pragma once

#include "engine/core/component.h"

namespace Korvane {

class CubemapRotation final : public Engine::Behaviour {
    ENGINE_COMPONENT(CubemapRotation)
public:
    // Degrees per second about the vertical axis.
    float rotation = 1.0f;

    // The sky's angle after `seconds` of turning from `start`, in [0, 360).
    static float AngleAfter(float start, float degreesPerSecond, float seconds);

    void FixedUpdate() override;
};

}  // namespace Korvane
