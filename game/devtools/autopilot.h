// A deterministic driver for headless runs and benchmarks. It plays the race the way a player would: goes
// through the first-race tutorial (gas, then each panel's button), revs into the perfect-start window during
// the countdown and drives at full throttle. The traffic advice picks the lane and brakes; along it the line
// is bent for tricks, close beside the cars it passes and between two when the gap allows, with the whole
// body kept on the lanes. With manual gears it shifts up at the end of each gear, inside the perfect window,
// and down when the speed falls below the gear.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/devtools/driving_line_planner.h"
#include "game/scoring/tutorial_controller.h"

namespace Korvane {

class AICar;
class CarController;
class GameplayInput;

class Autopilot final : public Engine::Behaviour {
    ENGINE_COMPONENT(Autopilot)
public:
    // Inside the perfect-start window (revs strictly between 0.4 and 0.52), away from both edges.
    float startRevsTarget = 0.46f;
    // Side error (m) to heading (degrees); the heading asked for stays inside what the steering reaches.
    float lineGain = 2.5f;
    // Shares of the steering's reach asked for, and counted on when planning a line.
    float steeringReserve = 0.95f;
    float planningReserve = 0.85f;
    // Top-speed fraction below a gear's start at which it shifts down: clear of the speed it shifts up at.
    float downshiftMargin = 0.05f;
    // Real seconds spent on each tutorial panel before going on.
    float tutorialReadSeconds = 0.5f;
    // How far ahead and behind traffic and road are looked at (m).
    float lookAhead = 160.0f;
    float lookBehind = 60.0f;
    // Lines and lanes are judged for this much more speed than the car has (m/s), up to its top speed.
    float cruiseMargin = 8.0f;

    DrivingLinePlanner planner;

    float TargetX() const { return targetX; }
    bool Braking() const { return braking; }
    const LinePlan& LastPlan() const { return lastPlan; }

    void FixedUpdate() override;
    void Update() override;

private:
    bool GoThroughTutorial();
    void Countdown(CarController& car, GameplayInput& input);
    void Race(CarController& car, GameplayInput& input);
    void PlanLine(CarController& car);
    PlannerPlayer ObservePlayer(const CarController& car) const;
    void ObserveTraffic(const std::vector<Engine::Ref<AICar>>& live, const CarController& car);
    // The ends of the lanes the car may be in, as obstacles in `cars`.
    // Nothing but a lane end stands just ahead of (or beside) the car.
    bool OnlyALaneEndAhead(const PlannerPlayer& player) const;
    void AddLaneEnds(const PlannerPlayer& player);
    // The lanes, the one the traffic advice picks among them, and whether it would brake.
    PlannerRoad ChooseWay(const CarController& car, const PlannerPlayer& player,
                          const std::vector<Engine::Ref<AICar>>& live, bool& adviceBrake);
    void Shift(CarController& car, GameplayInput& input);
    void Steer(CarController& car, GameplayInput& input);
    // Heading (degrees) the steering reaches at full lock for this car at its speed.
    static float SteeringReach(const CarController& car);
    // The lean, or the turn button (-1, 0, 1), that steers towards `heading`.
    static float TiltFor(const CarController& car, float heading);
    static int ButtonFor(const CarController& car, const GameplayInput& input, float heading);

    bool racing = false;
    float targetX = 0.0f;
    std::optional<float> aimedLaneX;
    bool braking = false;
    LinePlan lastPlan;
    std::vector<PlannerCar> cars;
    TutorialSteps tutorialStep = TutorialSteps::None;
    double tutorialStepSince = -1.0;
    bool gasTried = false;
};

}  // namespace Korvane
