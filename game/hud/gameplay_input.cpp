/*
 * Turns pedals, turn buttons, gear widgets and tilt into calls on the current car. On-screen
 * controls report through the subscriptions made in InitializeInput; HoldControls and
 * ClickGearButton work those same controls for other devices, so both ways end in the same
 * handlers. The handlers ask ReplayChannel::Admits() before they change driving state, and pedal
 * and gear changes are noted there. Update steers from the held turn buttons, FixedUpdate from
 * tilt. The layout follows the steering and gear settings and is redone when either changes.
 */
#include "game/hud/gameplay_input.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/motion_sensors.h"
#include "engine/math/mathf.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/hud/gyro_wrapper.h"
#include "game/hud/hold_button.h"
#include "game/profile/user_data.h"
#include "game/scoring/tutorial_controller.h"
#include "game/shared/race_state.h"
#include "game/shared/replay_channel.h"
#include "game/shared/static_data.h"
#include "game/ui/ui_tools.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/gear_changer.h"

namespace Korvane {
namespace {

using UITools::UIAnchorPosition;

constexpr Engine::Vector2 kBottomPivot{0.5f, 0.0f};

// A reference the scene must have set: without it initialisation stops here.
template <class T>
T* Required(const Engine::Ref<T>& ref, const char* what) {
    if (!ref) throw std::runtime_error(std::string(what) + " is missing");
    return ref.Get();
}

HoldButton* TurnButtonAt(Engine::RectTransform* container, int index) {
    const auto& children = container->gameObject()->children();
    if (static_cast<int>(children.size()) <= index)
        throw std::runtime_error("the steering buttons container has no child " + std::to_string(index));
    auto* button = children[static_cast<size_t>(index)]->GetComponent<HoldButton>();
    if (!button) throw std::runtime_error("child " + std::to_string(index) + " of the steering buttons container holds no HoldButton");
    return button;
}

void SetShown(Engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

Engine::RectTransform* RectOf(Engine::Component* c) { return c ? c->GetComponent<Engine::RectTransform>() : nullptr; }

}  // namespace

void GameplayInput::Awake() {
    instance = this;
    // Kept apart from controlSubscriptions, so InitializeInput can clear those without ending this
    // one. The Instance() test keeps an older object from reacting once another has taken its
    // place.
    settingsSubscription = UserData::OnSettingChanged.Listen([this](UserSetting setting) {
        if ((setting == UserSetting::Steering || setting == UserSetting::AutoChangeGears) && Instance() == this) ResetLayout();
    });
}

void GameplayInput::Start() { ResetLayout(); }

void GameplayInput::SubscribeGearChanger(GearChanger* changer) {
    Engine::Ref<GearChanger> widget(changer);
    controlSubscriptions.push_back(changer->OnGearChanged.Listen([this, widget] {
        auto* car = currentCar.Get();
        // Only manual gears shift from the widget, and only when it differs from the car: StepGear
        // sets the widget to the car's gear, and that must not count as a request.
        if (car && widget && !UserData::AutoChangeGears() && widget->CurrentGear() != car->CurrentGear())
            ShiftGear(widget->CurrentGear());
    }));
}

void GameplayInput::SubscribePedal(HoldButton* button, void (GameplayInput::*press)(bool)) {
    controlSubscriptions.push_back(button->OnHoldStart.Listen([this, press] { (this->*press)(true); }));
    controlSubscriptions.push_back(button->OnHoldEnd.Listen([this, press] { (this->*press)(false); }));
    // A thumb already on the pedal when the race comes up holds it from now.
    if (button->Holding()) (this->*press)(true);
}

void GameplayInput::SubscribeTurnButton(HoldButton* button) {
    controlSubscriptions.push_back(button->OnHoldStart.Listen([this] { TurnButtonsChanged(); }));
    controlSubscriptions.push_back(button->OnHoldEnd.Listen([this] { TurnButtonsChanged(); }));
    if (button->Holding()) TurnButtonsChanged();
}

void GameplayInput::InitializeInput() {
    // Dropping the old subscriptions first keeps a repeated initialisation from handling each
    // press twice.
    controlSubscriptions.clear();
    try {
        gyro = GyroWrapper::Create();
        // Set before the pedals are wired, because a pedal that is already held calls the car at
        // once.
        currentCar = RaceState::CurrentCar();
        SubscribeGearChanger(Required(buttonsGearChanger, "the buttons gear changer"));
        SubscribeGearChanger(Required(buttonsTouchGearChanger, "the touch gear changer"));
        SubscribePedal(Required(gasButton, "the gas button"), &GameplayInput::PressGas);
        SubscribePedal(Required(brakeButton, "the brake button"), &GameplayInput::PressBrake);
        Engine::RectTransform* container = Required(steeringButtonsContainer, "the steering buttons container");
        // The order of the children decides the direction: child 0 steers left, child 1 right.
        turnLeftButton = TurnButtonAt(container, 0);
        turnRightButton = TurnButtonAt(container, 1);
        // Both buttons are looked up before either is subscribed, since a held one makes
        // TurnButtonsChanged read the pair immediately.
        SubscribeTurnButton(turnLeftButton.Get());
        SubscribeTurnButton(turnRightButton.Get());
    } catch (const std::exception& e) {
        // The first missing reference skips everything after it, while the controls subscribed
        // before it keep working.
        Engine::Log::Error(std::string("Input init failed with error: ") + e.what());
    }
}

void GameplayInput::ResetLayout() {
    const bool automatic = UserData::AutoChangeGears();
    GearChanger* buttonsChanger = buttonsGearChanger.Get();
    GearChanger* touchChanger = buttonsTouchGearChanger.Get();
    switch (UserData::Steering()) {
        case SteeringType::Buttons:
            SetGasBrakePositions(false);
            SetShown(steeringButtonsContainer.Get(), true);
            if (automatic) {
                SetShown(buttonsChanger, false);
                SetShown(touchChanger, false);
                return;
            }
            SetShown(buttonsChanger, true);
            SetShown(touchChanger, false);
            UITools::SetUIElementPosition(RectOf(buttonsChanger), {buttonsOffset.x, ButtonsGearChangerY}, UIAnchorPosition::BottomLeft,
                                          kBottomPivot);
            return;
        case SteeringType::Tilt:
            SetShown(steeringButtonsContainer.Get(), false);
            // With tilt the pedals part to both sides only when gears are automatic. With manual
            // gears the brake stays beside the gas and the touch gear changer is shown.
            SetGasBrakePositions(automatic);
            SetShown(buttonsChanger, false);
            SetShown(touchChanger, !automatic);
            return;
    }
}

// Offsets count from the anchored corner. With buttonsOffset (100, 50) the gas sits 100 in from
// the right; the brake sits 100 in from the left when split, otherwise 200 in from the right.
void GameplayInput::SetGasBrakePositions(bool split) {
    UITools::SetUIElementPosition(RectOf(gasButton.Get()), {-buttonsOffset.x, buttonsOffset.y}, UIAnchorPosition::BottomRight, kBottomPivot);
    if (split)
        UITools::SetUIElementPosition(RectOf(brakeButton.Get()), {buttonsOffset.x, buttonsOffset.y}, UIAnchorPosition::BottomLeft, kBottomPivot);
    else
        UITools::SetUIElementPosition(RectOf(brakeButton.Get()), {-2.0f * buttonsOffset.x, buttonsOffset.y}, UIAnchorPosition::BottomRight,
                                      kBottomPivot);
}

void GameplayInput::SoftCalibration() {
    if (auto* g = gyro.Get()) g->SoftCalibration();
}

// Null with automatic gears, so ClickGearButton then returns false. Otherwise it searches the
// changer that belongs to the steering type, by exact child name; renaming "GearUp" or "GearDown"
// in the scene would cut this link.
Engine::Button* GameplayInput::GearButton(bool up) const {
    if (UserData::AutoChangeGears()) return nullptr;
    GearChanger* changer = UserData::Steering() == SteeringType::Tilt ? buttonsTouchGearChanger.Get() : buttonsGearChanger.Get();
    if (!changer) return nullptr;
    for (const auto& child : changer->gameObject()->children())
        if (child->name() == (up ? "GearUp" : "GearDown")) return child->GetComponent<Engine::Button>();
    return nullptr;
}

void GameplayInput::HoldControls(HoldSource source, bool gas, bool brake, int direction) {
    // Gas with direction -1 presses gas and left in the first pass, then releases brake and right
    // in the second. Buttons not found yet are skipped.
    const std::pair<HoldButton*, bool> holds[] = {
        {gasButton.Get(), gas}, {brakeButton.Get(), brake}, {turnLeftButton.Get(), direction < 0}, {turnRightButton.Get(), direction > 0}};
    // Presses before releases: a thumb rolling from one turn button to the other never leaves both.
    for (const bool pressing : {true, false})
        for (const auto& [button, held] : holds)
            if (button && held == pressing) button->Set(source, held);
}

bool GameplayInput::ClickGearButton(bool up) const {
    Engine::Button* button = GearButton(up);
    if (!button || !button->CanBePressed()) return false;
    button->Click();
    return true;
}

void GameplayInput::PressGas(bool pressed) {
    // A repeated state is dropped, so the replay channel, the event, the tutorial and the car hear
    // only of changes.
    if (!ReplayChannel::Admits() || pressed == gasHeld) return;
    ReplayChannel::Note(pressed ? ReplayInput::GasOn : ReplayInput::GasOff);
    gasHeld = pressed;
    if (pressed) {
        OnGasPressed.Raise();
        if (auto* tutorial = TutorialController::Instance()) tutorial->GasPressed();
    }
    if (auto* car = currentCar.Get()) car->Accelerate(pressed);
}

void GameplayInput::PressBrake(bool pressed) {
    if (!ReplayChannel::Admits() || pressed == brakeHeld) return;
    ReplayChannel::Note(pressed ? ReplayInput::BrakeOn : ReplayInput::BrakeOff);
    brakeHeld = pressed;
    if (auto* car = currentCar.Get()) car->Brake(pressed);
}

void GameplayInput::HoldSteer(int direction) {
    if (!ReplayChannel::Admits()) return;
    // BothTurnButtons is tested before the sign is taken, because it is a state of its own and
    // must not be reduced to a left or right turn.
    heldDirection = direction == BothTurnButtons ? BothTurnButtons : (direction < 0 ? -1 : (direction > 0 ? 1 : 0));
    // With isSteering cleared, the next Update centres the wheel under button steering.
    if (heldDirection == 0) isSteering = false;
}

void GameplayInput::TurnButtonsChanged() {
    const bool left = turnLeftButton && turnLeftButton->Holding();
    const bool right = turnRightButton && turnRightButton->Holding();
    // Both held differs from none held: the plain difference would be 0 for both, and the wheel
    // would spring back to the centre.
    HoldSteer(left && right ? BothTurnButtons : (right ? 1 : 0) - (left ? 1 : 0));
}

void GameplayInput::ShiftGear(int gear) {
    auto* car = currentCar.Get();
    // Without a car nothing is noted either, so the replay channel gets no shift that never took
    // place.
    if (!car || !ReplayChannel::Admits()) return;
    ReplayChannel::Note(ReplayInput::Gear, gear);
    car->ShiftGearTo(gear);
}

void GameplayInput::StepGear(GearChanger& changer, int step) {
    // The widget counts from the car's gear: a respawn or a replay may have moved it since the last press.
    if (auto* car = currentCar.Get()) changer.SetCurrentGear(car->CurrentGear());
    if (step > 0) changer.GearUp();
    else if (step < 0) changer.GearDown();
}

// Moves the wheel by rate times frame time and clamps it to the limit on either side. A direction
// of 0 adds nothing but still marks the wheel as being steered, so Update leaves the angle where
// it is.
void GameplayInput::SteerStep(float direction) {
    isSteering = true;
    const float limit = StaticData::steeringMaxRotateButtons;
    leftRightInput = Engine::Mathf::Clamp(leftRightInput + direction * ButtonSteerRate * Engine::Time::deltaTime(), -limit, limit);
    if (auto* car = currentCar.Get()) car->Steer(leftRightInput);
}

void GameplayInput::SetTiltAngle(float degrees) {
    if (ReplayChannel::Admits()) Engine::Accelerometer::SetLean(degrees);
}

// The dead zone is subtracted, not just cut off, so steering grows from 0 without a jump. With
// dead zone 5, maximum tilt 30 and linearity 2, an angle of 15 gives 10 and then 100, -15 gives
// -100, and 50 is clamped from 45 to 30 and gives 900.
float GameplayInput::TiltSteering(float degrees) {
    if (std::fabs(degrees) < StaticData::steeringDeadzone) return 0.0f;
    float theta = degrees < 0.0f ? degrees + StaticData::steeringDeadzone : degrees - StaticData::steeringDeadzone;
    theta = Engine::Mathf::Clamp(theta, -StaticData::steeringMaxTilt, StaticData::steeringMaxTilt);
    // The power is taken of the magnitude and the sign put back afterwards, since a negative base
    // with a fractional exponent yields not a number.
    const float s = std::pow(std::fabs(theta), StaticData::steeringLinearity);
    return theta < 0.0f ? -s : s;
}

float GameplayInput::TiltAngle() const {
    // A gyro, when there is one, takes precedence; its x of -1 to 1 spans 90 to -90 degrees.
    if (const GyroWrapper* g = gyro.Get()) return -90.0f * g->Value().x;
    const Engine::Vector3 a = Engine::Accelerometer::acceleration();
    // The factor converts radians to degrees: an acceleration of (0, -1) reads as 0 and (0.5,
    // -0.866) as about 30.
    return std::atan2(a.x, -a.y) * 57.29578f;
}

std::string GameplayInput::FormatSteeringOutput(float value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.10f", static_cast<double>(value));
    return text;
}

void GameplayInput::FixedUpdate() {
    if (UserData::Steering() != SteeringType::Tilt) return;
    // The live angle goes through the replay channel, and only the angle that comes back steers
    // the car and fills the labels.
    const float theta = ReplayChannel::ReadTilt(TiltAngle());
    const float steer = TiltSteering(theta) * Engine::Time::fixedDeltaTime();
    if (auto* car = currentCar.Get()) car->Steer(steer);
    if (auto* label = steeringInputValue.Get()) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(theta));
        label->text = text;
    }
    if (auto* label = steeringOutputValue.Get()) label->text = FormatSteeringOutput(steer * 90.0f);
}

void GameplayInput::Update() {
    // The turn buttons as this frame reads them: a replay's recorded ones while it plays.
    if (const int read = ReplayChannel::ReadSteer(heldDirection); read != heldDirection) {
        // Written directly, since HoldSteer would return early whenever Admits() is false; the
        // release step is therefore repeated here.
        heldDirection = read;
        if (read == 0) isSteering = false;
    }
    // Runs before the centring test below, which reads the isSteering flag that SteerStep sets.
    if (heldDirection != 0) SteerStep(heldDirection == BothTurnButtons ? 0.0f : static_cast<float>(heldDirection));
    // Centring is limited to button steering: under tilt, a Steer(0) in each frame would overwrite
    // the angle set by FixedUpdate.
    if (UserData::Steering() == SteeringType::Buttons && !isSteering) {
        leftRightInput = 0.0f;
        if (auto* car = currentCar.Get()) car->Steer(0.0f);
    }
}

}  // namespace Korvane
