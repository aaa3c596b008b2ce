// The dial's needle: turns about z between two angles as its value goes from 0 to 1.
#pragma once

#include "engine/core/component.h"

namespace Korvane {

class RotatingGageValue final : public Engine::Behaviour {
    ENGINE_COMPONENT(RotatingGageValue)
public:
    // Degrees about z at value 0 and at value 1.
    float minRotate = 0.0f;
    float maxRotate = 0.0f;

    float Value() const { return value; }
    // Clamps to [0, 1]; a value that is not a number counts as 0.
    void SetValue(float value);

private:
    float value = 0.0f;
};

}  // namespace Korvane
