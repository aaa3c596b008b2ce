// The player's car: an arcade drive model on a rigid body that never rotates physically, the car states
// with their entry actions, crashes, the respawn blink, skid effects and the car's appearance.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/material.h"
#include "game/profile/user_car_data.h"
#include "game/shared/game_types.h"
#include "game/vehicle/material_corelation.h"

namespace Engine {
class GameObject;
class Rigidbody;
class Transform;
struct Collision;
}  // namespace Engine

namespace Korvane {

class CarStats;
class CarUpgradeStats;
class GearChanger;
class ITuning;
class IWheelTuning;
class WheelController;

// How hard a contact was, for its sound.
enum class ImpactKind { Bump, Crash, HeavyCrash };

// What the car currently looks like, for the garage and the renderer.
struct CarAppearance {
    std::string baseMaterial;  // name of the material in the first body slot, "" when none
    Engine::Color color;       // colour of the first body slot
    uint16_t paintTuning = kTuningNeverChosen;
    uint16_t wheelTuning = kTuningNeverChosen;
    bool highDetailWheels = false;  // "HQ Wheels" shown
    bool lowDetailWheels = false;   // "LQ_Wheels" shown
};

class CarController final : public Engine::Behaviour {
    ENGINE_COMPONENT(CarController)
public:
    CarController();
    CarController(const CarController& other);
    ~CarController() override;

    // (newGear, relativeSpeed, upGearLimit of the gear being left), on every upshift.
    Engine::Event<int, float, float> OnGearUp;
    // Every contact of the body.
    Engine::Event<const Engine::Collision&> OnCollision;
    // A contact hard enough to wreck the car.
    Engine::Event<> OnCrash;
    // A contact that counts, one frame after it; for a crash, before OnCrash. The car's sound plays it.
    Engine::Event<ImpactKind> OnImpact;
    // Every gear change, after the gear is stored.
    Engine::Event<> OnGearShifted;
    // The car's sound switched on or off with its state; the car's sound player follows it.
    Engine::Event<bool> OnSoundSwitched;

    // The moments the race interface, the cameras and the notifications show, whichever car has them
    // (only the player's car runs a controller). Each is raised where the car used to call its viewer,
    // so what they show keeps the car's own order of effects.
    // Entering Cinematic: the sound is on, the body not added yet.
    static inline Engine::Event<> OnCinematicStarted;
    // At the start of the race, before the boost: true for a perfect start.
    static inline Engine::Event<bool> OnStartJudged;
    // A finished 0-100 km/h run, in seconds.
    static inline Engine::Event<float> OnZeroTo100;
    // ResetCar, before control comes back.
    static inline Engine::Event<> OnReset;

    // Scene-set values and references (the car templates fill them).
    bool useForAI = false;
    bool IsUseInteriorCamera = false;
    Engine::Vector3 DefaultCameraOffset{0.0f, 0.234f, -0.86f};
    Engine::Vector3 FirstPersonOffset{-0.4f, 1.8f, 0.355f};
    float BodyAIExtraWidth = 0.0f;
    std::shared_ptr<Engine::Material> paintMaterial;
    std::vector<MaterialCorelation> baseMaterialCorelations;
    Engine::Ref<Engine::Transform> lqWheelsParent;
    Engine::Ref<Engine::Transform> hqWheelsParent;
    // Front left, front right, rear left, rear right (the low-detail wheels).
    std::vector<Engine::Ref<WheelController>> wheels;
    Engine::Ref<Engine::GameObject> hqWheelsMesh;
    std::vector<Engine::Ref<Engine::GameObject>> hqWheels;
    Engine::Ref<Engine::GameObject> bodyMesh;
    Engine::Ref<Engine::GameObject> bodyWithInteriorMesh;
    Engine::Ref<Engine::Transform> steeringWheel;
    std::vector<Engine::Ref<Engine::GameObject>> leftTurnSignals;
    std::vector<Engine::Ref<Engine::GameObject>> rightTurnSignals;
    Engine::Ref<Engine::GameObject> brakesLights;
    bool IsDisabledToBuy = false;
    float m_RevRangeBoundary = 1.0f;
    float m_minRevsSpacing = 2.0f;

    static constexpr float xTiltAmount = 8.0f;
    static constexpr float zTiltAmount = 0.4f;

    // Lifecycle.
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnCollisionStay(const Engine::Collision& collision) override;

    // Parts of the car.
    // Also answer on a template, which never wakes.
    CarStats* Stats() const;
    CarUpgradeStats* UpgradeStats() const;
    Engine::Transform* BodyModel() const { return bodyModel.Get(); }
    // Present from entering Cinematic until the body is removed (Preview, Crashed).
    Engine::Rigidbody* PhysicsBody() const { return physicsBody.Get(); }
    // The profile record of this car; a fresh one of its own until SetUserData hands it the player's.
    const std::shared_ptr<Korvane::UserCarData>& UserCarData() const { return userCarData; }
    bool UseForAI() const { return useForAI; }
    // Transforms of the low-detail wheels, in the order of `wheels`.
    std::vector<Engine::Transform*> Wheels() const;

    // State.
    Korvane::CarState CarState() const { return carState; }
    // Runs the entry actions of `state`, then stores it.
    void SetCarState(Korvane::CarState state);
    bool IsDead() const { return isDead; }
    void SetIsDead(bool value) { isDead = value; }
    bool IsAllowToControll() const { return isAllowToControll; }
    Korvane::SpeedometerType SpeedometerType() const { return speedometerType; }
    bool IsPlayingRotationSkid() const { return isPlayingRotationSkid; }
    // On in Cinematic and Racing, off in Preview, Crashed and after the game over.
    bool SoundEnabled() const { return soundEnabled; }

    // Drive readings.
    float CurrentSpeed() const { return currentSpeed * 3.6f; }  // km/h
    float CurrentRevs() const { return currentRevs; }
    void SetCurrentRevs(float revs) { currentRevs = revs; }
    int CurrentGear() const { return currentGear; }
    // Speed lost in the last physics step, m/s; positive while slowing down.
    float CurrentInertia() const { return currentInertia; }
    float AccelInput() const { return accelInput; }
    float BrakeInput() const { return brakeInput; }
    bool OnOppositeLane() const;
    float GearFactor() const { return m_GearFactor; }
    // Velocity change of the current physics step, m/s.
    float AccelerationStep() const { return acceleration; }
    float SteerFactor() const { return steerFactor; }
    // The last value Steer was given.
    float SteerInput() const { return steerAmount; }
    // Heading relative to straight ahead, degrees.
    float CurrentYAngle() const { return currentYAngle; }
    Engine::Vector3 CurrentTilt() const { return currentTilt; }
    // Game time at which the current 0-100 km/h run started, -1 when not timing.
    float ZeroToSixtyStart() const { return zeroToSixtyStart; }
    // Seconds of the last completed 0-100 km/h run, -1 when none since creation or the last reset.
    float LastZeroTo100Seconds() const { return lastZeroTo100Seconds; }
    bool IsSpeedBoostRunning() const { return speedBoostRoutine != 0; }

    // Performance figures (set by SetUserData).
    float SecondsTo100() const { return secondsTo100; }
    void SetSecondsTo100(float value) { secondsTo100 = value; }
    float TopSpeed() const { return topSpeed; }  // km/h
    void SetTopSpeed(float value) { topSpeed = value; }
    float Handling() const { return handling; }
    void SetHandling(float value) { handling = value; }
    float BrakingPower() const { return brakingPower; }
    void SetBrakingPower(float value) { brakingPower = value; }
    float Acceleration() const { return _acceleration; }
    void SetAcceleration(float value) { _acceleration = value; }
    // The player's record of this car, or null for a car not owned yet.
    void SetUserData(std::shared_ptr<Korvane::UserCarData> data);

    // Controls.
    void Accelerate(bool pressed);
    void Brake(bool pressed);
    // Signed steering value, positive to the right.
    void Steer(float angle);
    void ChangeGear(const GearChanger& gearChanger);
    void ShiftGearTo(int value);
    void ApplyDrive(float accel, float footbrake);
    // One second of throttle `value` whatever the player presses (while control is allowed).
    void SpeedBoost(float value = 1.0f);

    // Race flow.
    void Blink();
    void ResetCar();
    void GameOver();

    // Appearance.
    Engine::Color Color() const { return color; }
    const std::shared_ptr<ITuning>& CurrentPaintTuning() const { return currentPaintTuning; }
    const std::shared_ptr<IWheelTuning>& CurrentWheelTuning() const { return currentWheelTuning; }
    void SetColor(Engine::Color value, bool save = false);
    void SetPaintTuning(std::shared_ptr<ITuning> tuning);
    void SetWheels(std::shared_ptr<IWheelTuning> wheelTuning, bool save = false);
    void SetBaseMaterial(const std::shared_ptr<Engine::Material>& material);
    void LoadPaintTuning();
    void LoadWheelsTuning();
    void SetMesh(bool hq);
    void SetFirstPersonMesh(bool value);
    Engine::Vector3 ZOffset() const;
    CarAppearance Appearance() const;
    // Turns a copy of a car template into a light traffic model.
    void PrepareForAI();

    // Skid effects.
    void DrawSkid(float duration = 1.0f);
    void StopAllWheelEffects(bool includingParticles = false);
    void StopEffects(WheelController* wheel, bool includingParticles = false);
    bool AnySkidSoundPlaying() const;

private:
    float Throttle() const;
    void RacingStep();
    void CinematicStep();
    void ApplyAirDrag();
    void CapSpeed();
    void UpdateRevs();
    void AutomaticGears();
    void UpdateTilt();
    void SpinWheels();
    void CheckGripSkid();
    void CheckRotationSkid();
    void CheckZeroTo100();
    void ReportProgress();
    static bool IsRoadBarrier(const Engine::Collision& collision);
    void SlideAlongBarrier(const Engine::Collision& collision);
    void JudgeStart();
    void AddPhysicsBody();
    void RemovePhysicsBody();
    void SetSoundEnabled(bool enabled);
    void SetBrakeLights(bool shown);
    std::shared_ptr<Engine::Material> PlainBodyMaterial() const;
    int GearCount() const;
    float GearsDistribution(float x) const;

    Engine::Coroutine SpeedBoostRoutine();
    Engine::Coroutine CrashRoutine(float impulse);
    Engine::Coroutine BlinkRoutine();
    Engine::Coroutine SkidRoutine(float duration);

    Engine::Ref<CarStats> stats;
    Engine::Ref<CarUpgradeStats> upgradeStats;
    Engine::Ref<Engine::Transform> bodyModel;
    Engine::Ref<Engine::Rigidbody> physicsBody;
    std::shared_ptr<Korvane::UserCarData> userCarData;

    bool isDead = false;
    bool soundEnabled = false;
    Engine::Color color;
    std::shared_ptr<ITuning> currentPaintTuning;
    std::shared_ptr<IWheelTuning> currentWheelTuning;
    float secondsTo100 = 15.0f;
    float topSpeed = 103.0f;
    float handling = 5.0f;
    float brakingPower = 10.0f;
    float _acceleration = 15.0f;

    Korvane::CarState carState = Korvane::CarState::Preview;
    bool isAllowToControll = true;
    Korvane::SpeedometerType speedometerType = Korvane::SpeedometerType::Speed;
    std::vector<Engine::Ref<WheelController>> defaultCarWheels;
    std::vector<Engine::Ref<Engine::GameObject>> defaultHqWheels;
    int _blinkRoutine = 0;
    int _skidRoutine = 0;
    int speedBoostRoutine = 0;
    float boostThrottle = 0.0f;

    float currentRevs = 0.0f;
    int currentGear = 0;
    float currentInertia = 0.0f;
    float accelInput = 0.0f;
    float brakeInput = 0.0f;
    bool isPlayingRotationSkid = false;
    float zeroToSixtyStart = -1.0f;
    float lastZeroTo100Seconds = -1.0f;
    float m_GearFactor = 0.0f;
    float previousSpeed = 0.0f;
    float currentSpeed = 0.0f;
    Engine::Vector3 currentTilt;
    float acceleration = 0.0f;
    float steerFactor = 0.0f;
    float currentYAngle = 0.0f;
    // Degrees the front wheels are turned now, and how far they turn per degree of heading asked for.
    float shownWheelSteer = 0.0f;
    static constexpr float kWheelSteerPerDegree = 6.0f;
    static constexpr float kMaxWheelSteer = 25.0f;
    float steerAmount = 0.0f;
    // The side (+1 right, -1 left) of a road barrier the car slides along, 0 when none; where the car was at
    // the last contact, the barrier's normal towards the road there and its heading (degrees, as currentYAngle).
    int barrierSide = 0;
    Engine::Vector3 barrierPoint;
    Engine::Vector3 barrierNormal;
    float barrierHeading = 0.0f;
};

}  // namespace Korvane
