// A sense of speed: the race camera's speed lines grow with the speed of the car it follows, from nothing
// at town speeds to full streaks near the top speed of the fastest cars.
#pragma once

#include "engine/core/component.h"

namespace Korvane {

class SpeedStreaks final : public Engine::Behaviour {
    ENGINE_COMPONENT(SpeedStreaks)
public:
    // km/h where the streaks begin, and where they are at their fullest.
    float startSpeed = 100.0f;
    float fullSpeed = 220.0f;

    void LateUpdate() override;

    // The speed lines' amount, 0 to 1, at `kmh`.
    float AmountAt(float kmh) const;
};

}  // namespace Korvane
