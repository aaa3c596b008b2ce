// The race controls: gas, brake, the two turn buttons and the gear changers, turned into the car's four
// commands. Touches, keys, pads, scripts and the autopilot all press the same on-screen controls here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/reset_on_copy.h"
#include "engine/math/vector.h"

namespace Engine {
class Button;
class RectTransform;
class Text;
}  // namespace Engine

namespace Korvane {

class CarController;
class GearChanger;
class GyroWrapper;
class HoldButton;
enum class HoldSource : uint8_t;

// Run-time state of GameplayInput; a copy starts afresh.
struct GameplayInputState {
    Engine::Ref<CarController> currentCar;
    Engine::Ref<GyroWrapper> gyro;
    Engine::Ref<HoldButton> turnLeftButton, turnRightButton;
    bool isSteering = false;
    int heldDirection = 0;
    float leftRightInput = 0.0f;
    bool gasHeld = false;
    bool brakeHeld = false;
    std::vector<Engine::Subscription> controlSubscriptions;
    // Steering and gear-mode changes re-lay the controls.
    Engine::Subscription settingsSubscription;
};

class GameplayInput final : public Engine::Behaviour, private Engine::ResetOnCopy<GameplayInputState> {
    ENGINE_COMPONENT(GameplayInput)
public:
    GameplayInput() = default;

    static GameplayInput* Instance() { return instance.Get(); }
    // Button steering ramps at this many units per second.
    static constexpr float ButtonSteerRate = 10.0f;
    // Both turn buttons held: they cancel, and the steering stays where it is.
    static constexpr int BothTurnButtons = 2;
    // Height of the buttons layout's gear changer above the screen's bottom edge.
    static constexpr float ButtonsGearChangerY = 230.0f;

    // Raised on every press of the gas, before the car is told to accelerate.
    Engine::Event<> OnGasPressed;

    // The gear changer of the buttons layout and the one of the tilt layout.
    Engine::Ref<GearChanger> buttonsGearChanger;
    Engine::Ref<GearChanger> buttonsTouchGearChanger;
    // Holds the left turn button as its first child and the right one as its second.
    Engine::Ref<Engine::RectTransform> steeringButtonsContainer;
    Engine::Ref<HoldButton> gasButton;
    Engine::Ref<HoldButton> brakeButton;
    // Distance of the pedals from the lower screen corners (canvas units).
    Engine::Vector2 buttonsOffset{270.0f, 36.0f};
    // The developer panel's read-outs of the tilt, when it is up.
    Engine::Ref<Engine::Text> steeringInputValue;
    Engine::Ref<Engine::Text> steeringOutputValue;

    bool IsSteering() const { return isSteering; }
    float LeftRightInput() const { return leftRightInput; }
    CarController* CurrentCar() const { return currentCar.Get(); }
    GyroWrapper* Gyro() const { return gyro.Get(); }
    HoldButton* TurnLeftButton() const { return turnLeftButton.Get(); }
    HoldButton* TurnRightButton() const { return turnRightButton.Get(); }
    // The turn button for -1 (left) or +1 (right).
    HoldButton* TurnButton(int direction) const { return direction < 0 ? TurnLeftButton() : TurnRightButton(); }
    // The shown gear changer's up or down button; nothing with automatic gears.
    Engine::Button* GearButton(bool up) const;

    // What one of the player's devices holds this frame, pressed on the on-screen controls the way a thumb
    // presses them; the turn buttons only while they are shown.
    void HoldControls(HoldSource source, bool gas, bool brake, int direction);
    // Clicks the shown gear changer's up or down button; false when there is none to press.
    bool ClickGearButton(bool up) const;

    // Once per race, in the race controller's Initializing.
    void InitializeInput();
    // Shows and places the controls for the current steering type and gear setting.
    void ResetLayout();
    void SetGasBrakePositions(bool split);
    // Takes the current phone lean as straight ahead; nothing without a gyroscope.
    void SoftCalibration();

    // What the pedal buttons do on hold start (true) and hold end (false); replays press these directly.
    void PressGas(bool pressed);
    void PressBrake(bool pressed);
    // What the turn buttons hold: left (-1), right (+1), both, or none (0).
    void HoldSteer(int direction);
    // A manual shift to `gear`, from the gear changers or a replay.
    void ShiftGear(int gear);
    // A gear changer's button: one gear up (+1) or down (-1) from the gear the car is in.
    void StepGear(GearChanger& changer, int step);

    // Holds the emulated phone at a lean (degrees, right positive) where there is no motion sensor.
    void SetTiltAngle(float degrees);
    // Degrees of lean to the steering value of one second: dead zone, limit and linearity applied.
    static float TiltSteering(float degrees);
    // The lean the tilt steering reads now: the gyroscope's, else the accelerometer's.
    float TiltAngle() const;
    // The developer panel's form of the steering output.
    static std::string FormatSteeringOutput(float value);

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    static inline Engine::Ref<GameplayInput> instance;

    void SubscribeGearChanger(GearChanger* changer);
    void SubscribePedal(HoldButton* button, void (GameplayInput::*press)(bool));
    void SubscribeTurnButton(HoldButton* button);
    void TurnButtonsChanged();
    void SteerStep(float direction);
};

}  // namespace Korvane
