// A deterministic driver for headless runs and benchmarks. It presses the race controls the way a player
// would: revs into the perfect-start window during the countdown, full throttle from the start, upshifts at
// the end of each gear when gears are manual, and holds the lane it started in.
#pragma once

#include "engine/core/component.h"

namespace Korvane {

class CarController;
class GameplayInput;

class Autopilot final : public Engine::Behaviour {
    ENGINE_COMPONENT(Autopilot)
public:
    // Inside the perfect-start window (revs strictly between 0.4 and 0.52), away from both edges.
    float startRevsTarget = 0.46f;
    // Lateral error (m) to heading (degrees), and the largest heading asked for.
    float laneGain = 1.0f;
    float maxHeading = 1.5f;
    float headingDeadband = 0.15f;
    // With tilt steering: the lean (degrees) that steers about as hard as a held turn button.
    float tiltLean = 37.0f;

    void FixedUpdate() override;
    void Update() override;

private:
    void Countdown(CarController& car, GameplayInput& input);
    void Race(CarController& car, GameplayInput& input);
    void ShiftIfDue(CarController& car, GameplayInput& input);
    void KeepLane(CarController& car, GameplayInput& input);

    bool racing = false;
    float laneX = 0.0f;
};

}  // namespace Korvane
