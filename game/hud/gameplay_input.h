// The race controls: gas, brake, the two turn buttons and the gear changers, turned into the car's four
// commands. On-screen buttons, keys, scripts and the autopilot all press the same controls here.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/reset_on_copy.h"
#include "engine/math/vector.h"

namespace Korvane {

class CarController;
class GearChanger;

// Run-time state of GameplayInput; a copy starts afresh.
struct GameplayInputState {
    Engine::Ref<CarController> currentCar;
    bool isSteering = false;
    int heldDirection = 0;
    float leftRightInput = 0.0f;
    bool gasHeld = false;
    bool brakeHeld = false;
    Engine::Vector3 deviceAcceleration{0.0f, -1.0f, 0.0f};
    Engine::Subscription buttonsGearSubscription;
    Engine::Subscription touchGearSubscription;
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

    // Raised on every press of the gas, before the car is told to accelerate.
    Engine::Event<> OnGasPressed;

    // The gear changer of the buttons layout and the one of the tilt layout.
    Engine::Ref<GearChanger> buttonsGearChanger;
    Engine::Ref<GearChanger> buttonsTouchGearChanger;

    bool IsSteering() const { return isSteering; }
    float LeftRightInput() const { return leftRightInput; }
    CarController* CurrentCar() const { return currentCar.Get(); }

    // Once per race, in the race controller's Initializing.
    void InitializeInput();
    // Shows and places the controls for the current steering type and gear setting.
    void ResetLayout();
    void SetGasBrakePositions(bool split);
    // Takes the current phone lean as straight ahead; nothing without a gyroscope.
    void SoftCalibration();

    // What the pedal buttons do on hold start (true) and hold end (false).
    void PressGas(bool pressed);
    void PressBrake(bool pressed);
    // Holds the left (-1) or right (+1) turn button, or releases both (0).
    void HoldSteer(int direction);
    // A manual shift to `gear`, from the gear changers or the keys.
    void ShiftGear(int gear);

    // Tilt steering reads the device's acceleration (landscape axes); desktops emulate the lean through
    // SetTiltAngle. Upright and level reads (0, -1, 0).
    void SetDeviceAcceleration(Engine::Vector3 acceleration);
    void SetTiltAngle(float degrees);
    // Degrees of lean to the steering value of one second: dead zone, limit and linearity applied.
    static float TiltSteering(float degrees);

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    static inline Engine::Ref<GameplayInput> instance;

    void SubscribeGearChanger(GearChanger* changer, Engine::Subscription& subscription);
    void SteerStep(float direction);
};

}  // namespace Korvane
