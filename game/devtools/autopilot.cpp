#include "game/devtools/autopilot.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/button.h"
#include "game/devtools/traffic_awareness.h"
#include "game/flow/gameplay_controller.h"
#include "game/shared/static_data.h"
#include "game/hud/gameplay_input.h"
#include "game/hud/hold_button.h"
#include "game/profile/user_data.h"
#include "game/traffic/ai_car.h"
#include "game/traffic/ai_cars_controller.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_controller_extensions.h"
#include "game/vehicle/car_stats.h"
#include "game/vehicle/drive_curves.h"
#include "game/world/road_generator.h"
#include "game/world/road_segment.h"

namespace Korvane {
namespace {

struct Controls {
    CarController* car = nullptr;
    GameplayInput* input = nullptr;
};

Controls Find() {
    auto* race = GameplayController::Instance();
    auto* input = GameplayInput::Instance();
    if (!race || !input || !race->CurrentCar() || input->CurrentCar() != race->CurrentCar()) return {};
    return {race->CurrentCar(), input};
}

// Keeps the car's whole body on its own side of the centre line, give or take the lean of a close call.
constexpr float kCentreLineMinX = 0.3f;
// Side room kept between the body and the outer edge of the outermost lane.
constexpr float kLaneEdgeMargin = 0.1f;
// Lanes are taken over the stretch the car covers in this long, and never less than the minimum: a lane
// that ends is left while there is time to steer out of it.
constexpr float kLaneLookAheadSeconds = 6.0f;
constexpr float kMinLaneLookAhead = 60.0f;
// Where a lane ends ahead, the barrier closes it like a car standing across it (barely creeping, so braking
// for it counts): the line leaves the lane in time, or the car brakes and merges behind.
constexpr float kSameLaneX = 0.5f;
constexpr float kLaneEndCreep = 0.01f;
constexpr float kLaneEndHalfWidth = 1.0f;
constexpr float kLaneEndHalfLength = 3.0f;
constexpr float kNoCloseCall = -1000.0f;
// A car that has braked to a stand at a lane end cannot steer out of it without moving: with no traffic
// just ahead it creeps on, steering for the lane that goes on, and the barrier slides it over.
constexpr float kStandingSpeed = 1.0f;
constexpr float kCreepClearAhead = 12.0f;
// The frame length the car's steering smoothing is tuned for.
constexpr float kFrameNominal = 0.016f;
// The traffic advice brakes for what is in the car's path: with no more side room than the planner's
// minimum, so a line set up for a close call beside a car is not taken for one in the path.
constexpr float kAdviceClearanceShortfall = 0.02f;

void HalfSize(const Engine::GameObject* go, float fallbackWidth, float fallbackLength, float& halfWidth, float& halfLength) {
    if (const auto* box = go->GetComponent<Engine::BoxCollider>()) {
        halfWidth = box->size().x * 0.5f;
        halfLength = box->size().z * 0.5f;
        return;
    }
    halfWidth = fallbackWidth * 0.5f;
    halfLength = fallbackLength * 0.5f;
}

PlannerCar ViewOf(const AICar& ai, float playerBodyWidth) {
    PlannerCar car;
    const Engine::Vector3 p = ai.transform()->position();
    car.x = p.x;
    car.z = p.z;
    if (const Engine::Rigidbody* body = ai.Body.Get()) {
        car.velocityX = body->velocity().x;
        car.velocityZ = body->velocity().z;
    } else {
        car.velocityZ = ai.OnOppositeLane ? -ai.Speed() : ai.Speed();
    }
    const CarStats* stats = ai.Stats();
    const float width = stats ? stats->bodyWidth : 2.0f;
    const float length = stats ? 2.0f * (std::max(stats->distanceToFrontWheels, stats->distanceToBackWheels) + 1.3f) : 5.0f;
    HalfSize(ai.gameObject(), width, length, car.halfWidth, car.halfLength);
    car.closeCallDistance = playerBodyWidth + ai.BodyExtraWidth;
    return car;
}

// The autopilot's thumb on an on-screen control.
void Hold(HoldButton* button, bool held) {
    if (button) button->Set(HoldSource::Autopilot, held);
}

void HoldGas(GameplayInput& input, bool held) { Hold(input.gasButton.Get(), held); }
void HoldBrake(GameplayInput& input, bool held) { Hold(input.brakeButton.Get(), held); }

}  // namespace

float Autopilot::SteeringReach(const CarController& car) {
    // The turn buttons ask for at most steeringMaxRotateButtons; the car turns that into a heading through
    // the steering curve at its speed and its handling.
    const float curve = DriveCurves::SteerDistribution(Engine::Mathf::Clamp01(car.CurrentSpeed() / 3.6f / 10.0f));
    return curve * StaticData::steeringMaxRotateButtons * car.Handling() * 0.5f;
}

void Autopilot::FixedUpdate() {
    // The tutorial's panels come first; Update goes through them.
    if (const TutorialController* tutorial = TutorialController::Instance();
        tutorial && tutorial->CurrentStep() != TutorialSteps::None)
        return;
    Controls c = Find();
    if (!c.car) {
        racing = false;
        return;
    }
    if (c.car->CarState() == CarState::Cinematic) Countdown(*c.car, *c.input);
    if (c.car->CarState() == CarState::Racing) Race(*c.car, *c.input);
}

void Autopilot::Update() {
    if (GoThroughTutorial()) return;
    Controls c = Find();
    if (c.car && racing) Steer(*c.car, *c.input);
}

bool Autopilot::GoThroughTutorial() {
    TutorialController* tutorial = TutorialController::Instance();
    const TutorialSteps step = tutorial ? tutorial->CurrentStep() : TutorialSteps::None;
    const double now = Engine::Time::realtimeAsDouble();
    if (step == TutorialSteps::None) {
        tutorialStep = step;
        return false;
    }
    const bool firstLook = step != tutorialStep;
    if (firstLook) {
        tutorialStep = step;
        tutorialStepSince = now;
        gasTried = false;
    }
    if (now - tutorialStepSince < tutorialReadSeconds) return true;
    tutorialStepSince = now;

    // The gas panel asks for the gas; should that not move it on, its button does, as on the other panels.
    if (step == TutorialSteps::Gas && !gasTried) {
        gasTried = true;
        if (auto* input = GameplayInput::Instance()) {
            HoldGas(*input, false);
            HoldGas(*input, true);
            return true;
        }
    }
    Engine::GameObject* panel = step == TutorialSteps::Gas            ? tutorial->gasStepContent.Get()
                                : step == TutorialSteps::PerfectStart ? tutorial->perfectStartStepContent.Get()
                                                                      : tutorial->perfectGearUpStepContent.Get();
    if (auto* button = panel ? panel->GetComponentInChildren<Engine::Button>() : nullptr) button->Click();
    return true;
}

void Autopilot::Countdown(CarController& car, GameplayInput& input) {
    racing = false;
    HoldBrake(input, false);
    HoldGas(input, car.CurrentRevs() < startRevsTarget);
}

void Autopilot::Race(CarController& car, GameplayInput& input) {
    if (!racing) {
        racing = true;
        targetX = car.transform()->position().x;
        aimedLaneX.reset();
        braking = false;
        // A fresh press from standstill starts the car's own 0-100 timing at the start line.
        HoldGas(input, false);
    }
    PlanLine(car);
    // Presses made while the controls are locked (crash, respawn blink) are dropped by the car: press again.
    if (!braking && car.AccelInput() <= 0.0f && car.IsAllowToControll()) HoldGas(input, false);
    HoldGas(input, !braking);
    HoldBrake(input, braking);
    Shift(car, input);
}

PlannerPlayer Autopilot::ObservePlayer(const CarController& car) const {
    const CarStats* stats = car.Stats();
    const Engine::Vector3 p = car.transform()->position();
    PlannerPlayer player;
    player.x = p.x;
    player.z = p.z;
    player.speed = car.CurrentSpeed() / 3.6f;
    player.cruiseSpeed = std::min(car.TopSpeed() / 3.6f, player.speed + cruiseMargin);
    const float frontWheels = stats ? stats->distanceToFrontWheels : 1.2f;
    HalfSize(car.gameObject(), stats ? stats->bodyWidth : 2.0f, 2.0f * (frontWheels + 0.9f), player.halfWidth,
             player.halfLength);
    player.passingLine = frontWheels;
    player.lateralSpeed = player.speed * std::sin(SteeringReach(car) * planningReserve * Engine::Mathf::Deg2Rad);
    return player;
}

void Autopilot::ObserveTraffic(const std::vector<Engine::Ref<AICar>>& live, const CarController& car) {
    const float z = car.transform()->position().z;
    const float bodyWidth = car.Stats() ? car.Stats()->bodyWidth : 2.0f;
    cars.clear();
    for (const auto& ref : live) {
        const AICar* ai = ref.Get();
        if (!ai || !ai->gameObject()->activeInHierarchy()) continue;
        const float carZ = ai->transform()->position().z;
        if (carZ < z - lookBehind || carZ > z + lookAhead) continue;
        cars.push_back(ViewOf(*ai, bodyWidth));
    }
}

void Autopilot::AddLaneEnds(const PlannerPlayer& player) {
    const RoadGenerator* generator = RoadGenerator::Instance();
    if (!generator) return;
    const auto& segments = generator->Segments();
    const float w = StaticData::laneSize;
    const std::vector<float> here =
        TrafficAwareness::LanesAhead(segments, player.z - player.halfLength, player.z + player.halfLength, w);
    // The pieces of road from here to the look-ahead, with where they start.
    std::vector<std::pair<const RoadSegment*, Engine::Vector3>> ahead;
    for (const auto& ref : segments) {
        const RoadSegment* segment = ref.Get();
        if (!segment) continue;
        const Engine::Vector3 origin = segment->transform()->position();
        if (origin.z + segment->SegmentLength() < player.z || origin.z > player.z + lookAhead) continue;
        ahead.emplace_back(segment, origin);
    }
    for (float x : here) {
        for (const auto& [segment, origin] : ahead) {
            const bool carries = std::any_of(segment->Lanes.begin(), segment->Lanes.end(), [&](const RoadLane& lane) {
                return !lane.IsOpposite() && std::fabs(origin.x + lane.Offset().x * w - x) < kSameLaneX;
            });
            if (carries) continue;
            PlannerCar end;
            end.x = x;
            end.z = origin.z + kLaneEndHalfLength;
            end.velocityZ = kLaneEndCreep;
            end.halfWidth = kLaneEndHalfWidth;
            end.halfLength = kLaneEndHalfLength;
            end.closeCallDistance = kNoCloseCall;
            cars.push_back(end);
            break;
        }
    }
}

PlannerRoad Autopilot::ChooseWay(const CarController& car, const PlannerPlayer& player,
                                 const std::vector<Engine::Ref<AICar>>& live, bool& adviceBrake) {
    // Lanes over the stretch ahead settle the line; the lanes beside the car bound it, so a lane that ends
    // further on is still used while it lasts (its end stands in the way like a car, see AddLaneEnds).
    std::vector<float> lanesAhead;
    std::vector<float> lanesHere;
    if (const RoadGenerator* generator = RoadGenerator::Instance()) {
        const auto lanes = [&](float seconds, float least) {
            const float ahead = std::max(least, player.speed * seconds);
            return TrafficAwareness::LanesAhead(generator->Segments(), player.z - player.halfLength, player.z + ahead,
                                                StaticData::laneSize);
        };
        lanesAhead = lanes(kLaneLookAheadSeconds, kMinLaneLookAhead);
        lanesHere = TrafficAwareness::LanesAhead(generator->Segments(), player.z - player.halfLength,
                                                 player.z + player.halfLength, StaticData::laneSize);
    }
    if (lanesAhead.empty()) lanesAhead = {0.5f * StaticData::laneSize, 1.5f * StaticData::laneSize};
    if (lanesHere.empty()) lanesHere = lanesAhead;

    TrafficAwareness::Settings settings;
    settings.laneSize = StaticData::laneSize;
    settings.sideClearance = planner.minimumClearance - kAdviceClearanceShortfall;
    // A move across one lane takes as long as this car's steering needs at its speed.
    if (player.lateralSpeed > 0.0f) settings.laneChangeSeconds = planner.steerLag + StaticData::laneSize / player.lateralSpeed;
    // Ways are judged at the speed the car wants to go, so a slower car ahead is a reason to move over even
    // once the car has slowed to its pace; the brake at the speed it goes.
    const TrafficAwareness::Player observed = TrafficAwareness::Observe(car);
    TrafficAwareness::Player cruising = observed;
    cruising.speed = std::max(observed.speed, player.cruiseSpeed);
    const std::vector<TrafficAwareness::Vehicle> vehicles = TrafficAwareness::Observe(live);
    const TrafficAwareness::Advice advice = TrafficAwareness::Decide(cruising, vehicles, lanesAhead, aimedLaneX, settings);
    adviceBrake = TrafficAwareness::Decide(observed, vehicles, lanesAhead, aimedLaneX, settings).brake;
    aimedLaneX = advice.laneX;

    // The whole body stays on the lanes: the edges hold the car, and the shoulder is no way through.
    const float inLane = std::max(0.0f, 0.5f * StaticData::laneSize - player.halfWidth - kLaneEdgeMargin);
    PlannerRoad road;
    road.laneCentres = lanesAhead;
    road.preferredLane = advice.lane;
    road.minX = kCentreLineMinX;
    road.maxX = lanesHere.back() + inLane;
    return road;
}

void Autopilot::PlanLine(CarController& car) {
    static const std::vector<Engine::Ref<AICar>> kNoTraffic;
    const AICarsController* traffic = AICarsController::Instance();
    const std::vector<Engine::Ref<AICar>>& live = traffic ? traffic->AICars : kNoTraffic;

    const PlannerPlayer player = ObservePlayer(car);
    ObserveTraffic(live, car);
    AddLaneEnds(player);
    // The way and the brake come from the traffic advice; the line along it is the planner's.
    bool adviceBrake = false;
    const PlannerRoad road = ChooseWay(car, player, live, adviceBrake);
    lastPlan = planner.Plan(player, cars, road, targetX);
    targetX = lastPlan.targetX;
    // The advice brakes for whatever is in the car's path now; a line that steers clear of it needs no brake.
    braking = lastPlan.brake || (adviceBrake && lastPlan.conflictIn >= 0.0f);
    if (braking && player.speed < kStandingSpeed && OnlyALaneEndAhead(player)) braking = false;
}

bool Autopilot::OnlyALaneEndAhead(const PlannerPlayer& player) const {
    bool laneEnd = false;
    for (const PlannerCar& c : cars) {
        const bool ahead = c.z - c.halfLength - (player.z + player.halfLength) < kCreepClearAhead && c.z > player.z - player.halfLength;
        const bool beside = std::fabs(c.x - player.x) < c.halfWidth + player.halfWidth + StaticData::laneSize * 0.5f;
        if (!ahead || !beside) continue;
        if (c.closeCallDistance != kNoCloseCall) return false;
        laneEnd = true;
    }
    return laneEnd;
}

void Autopilot::Shift(CarController& car, GameplayInput& input) {
    if (UserData::AutoChangeGears()) return;
    const int gearbox = car.Stats() ? car.Stats()->gearbox : 1;
    const int gear = car.CurrentGear();
    if (gear < gearbox - 1 && CarControllerExtensions::IsPerfectShiftingTime(car, false))
        input.ClickGearButton(true);
    else if (gear > 0 && CarControllerExtensions::GetRelativeSpeed(car) < CarControllerExtensions::GetDownGearLimit(car) - downshiftMargin)
        input.ClickGearButton(false);
}

void Autopilot::Steer(CarController& car, GameplayInput& input) {
    const float reach = SteeringReach(car) * steeringReserve;
    const float error = targetX - car.transform()->position().x;
    const float wanted = Engine::Mathf::Clamp(lineGain * error, -reach, reach);
    if (UserData::Steering() == SteeringType::Tilt) {
        input.SetTiltAngle(TiltFor(car, wanted));
        return;
    }
    const int direction = ButtonFor(car, input, wanted);
    // The new turn button goes down before the other is let go, as a rolling thumb does.
    if (direction != 0) Hold(input.TurnButton(direction), true);
    if (direction <= 0) Hold(input.TurnRightButton(), false);
    if (direction >= 0) Hold(input.TurnLeftButton(), false);
}

float Autopilot::TiltFor(const CarController& car, float heading) {
    // The tilt steers in proportion, so the lean is the one whose heading is the one wanted.
    const float perUnit = SteeringReach(car) / StaticData::steeringMaxRotateButtons;
    const float step = Engine::Time::fixedDeltaTime();
    if (perUnit <= 0.0f || step <= 0.0f || heading == 0.0f) return 0.0f;
    const float value = std::fabs(heading) / (perUnit * step);
    const float lean = std::pow(value, 1.0f / StaticData::steeringLinearity);
    const float degrees = StaticData::steeringDeadzone + std::min(lean, StaticData::steeringMaxTilt);
    return heading > 0.0f ? degrees : -degrees;
}

int Autopilot::ButtonFor(const CarController& car, const GameplayInput& input, float heading) {
    // A held button pulls the heading a sixth of the way to full lock each frame; the press that brings the
    // next frame's heading nearest the one wanted is taken, so the heading follows it instead of swinging
    // from lock to lock.
    const float dt = Engine::Time::deltaTime();
    const float perUnit = SteeringReach(car) / StaticData::steeringMaxRotateButtons;
    if (perUnit <= 0.0f || dt <= 0.0f) return 0;
    const float current = car.CurrentYAngle();
    const float pull = 1.0f / ((StaticData::steeringAdjustmentSpeed / kFrameNominal) * dt);
    const float limit = StaticData::steeringMaxRotateButtons;
    int best = 0;
    float bestMiss = std::fabs(current + (0.0f - current) * pull - heading);
    for (int direction : {-1, 1}) {
        const float held = input.IsSteering() ? input.LeftRightInput() : 0.0f;
        const float value = Engine::Mathf::Clamp(held + static_cast<float>(direction) * GameplayInput::ButtonSteerRate * dt, -limit, limit);
        const float miss = std::fabs(current + (perUnit * value - current) * pull - heading);
        if (miss < bestMiss) {
            best = direction;
            bestMiss = miss;
        }
    }
    return best;
}

}  // namespace Korvane
