// An arc of the dial: its image's fill runs between two amounts as its value goes from 0 to 1.
#pragma once

#include "engine/core/component.h"

namespace Korvane {

class GageValue final : public Engine::Behaviour {
    ENGINE_COMPONENT(GageValue)
public:
    float minFill = 0.0f;
    float maxFill = 1.0f;

    // The fill of the image on this object; the value is clamped to [0, 1] (not a number counts as 0).
    void SetValue(float value);
};

}  // namespace Korvane
