/*
 * Handles what happens to the car around the driving itself: entering its states, hitting things,
 * respawning, resetting and taking on the player's upgrades. SetCarState switches sound, mesh and
 * physics body; collisions either turn the car along a road barrier or start CrashRoutine, and
 * Blink puts a car back on the road with a short shield against a second wreck. These paths share
 * currentYAngle and currentSpeed, the drive model's own heading and speed, which have to be kept
 * in step with the transform and the body. Awake must run before SetUserData, which does nothing
 * until stats is found.
 */
#include "game/vehicle/car_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/resources/resources.h"
#include "game/cameras/gameplay_camera_controller.h"
#include "game/cameras/screen_camera_effects.h"
#include "game/flow/gameplay_controller.h"
#include "game/flow/static_data.h"
#include "game/hud/gameplay_interface.h"
#include "game/hud/info_labels_controller.h"
#include "game/vehicle/car_audio.h"
#include "game/vehicle/car_controller_extensions.h"
#include "game/vehicle/car_stats.h"
#include "game/vehicle/car_upgrade_stats.h"
#include "game/vehicle/sound_effects.h"
#include "game/vehicle/wheel_controller.h"

namespace Korvane {

namespace {
// Impulses below this only make a sound; from here up the car is wrecked. kLargeCrashImpulse
// changes just the sound: 0.9 wrecks the car with the small one, 1.0 with the large one.
constexpr float kCrashImpulse = 0.75f;
constexpr float kLargeCrashImpulse = 1.0f;
constexpr float kRespawnSpeed = 8.333334f;  // 30 km/h
}  // namespace

CarController::CarController() = default;
CarController::CarController(const CarController& other) = default;
CarController::~CarController() = default;

void CarController::Awake() {
    // Routines never survive a copy.
    _blinkRoutine = _skidRoutine = speedBoostRoutine = 0;
    stats = GetComponent<CarStats>();
    upgradeStats = GetComponent<CarUpgradeStats>();
    // A placeholder record with this car's own id, which SetUserData later compares with the id of
    // the record it is given.
    userCarData = std::make_shared<Korvane::UserCarData>(stats ? stats->id : std::string());
    const Engine::Color defaultColor = stats ? stats->defaultColor : Engine::Color();
    color = defaultColor;
    // Fetched before SetCarState, whose Preview entry switches the sound off through carAudio.
    carAudio = GetComponent<CarAudio>();
    SetCarState(Korvane::CarState::Preview);
    SetColor(defaultColor);
    bodyModel = transform()->Find("Model");
    SetBrakeLights(false);
    // Separate copies of the lists, so later changes to wheels or hqWheels do not alter them.
    defaultCarWheels = wheels;
    defaultHqWheels = hqWheels;
}

void CarController::Start() {
    if (IsDestroyRequested()) return;
    // Only a car at the top of the hierarchy is kept across scene loads; one with a parent is left
    // to its parent's lifetime.
    if (!transform()->parent()) Engine::GameObject::DontDestroyOnLoad(gameObject());
}

void CarController::OnDisable() {
    // Deactivation stops every routine; their markers must not outlive them.
    _blinkRoutine = _skidRoutine = speedBoostRoutine = 0;
}

void CarController::OnDestroy() {
    baseMaterialCorelations.clear();
    wheels.clear();
    hqWheels.clear();
    hqWheelsMesh = nullptr;
    bodyMesh = nullptr;
    bodyWithInteriorMesh = nullptr;
    steeringWheel = nullptr;
    leftTurnSignals.clear();
    rightTurnSignals.clear();
}

CarStats* CarController::Stats() const { return stats ? stats.Get() : GetComponent<CarStats>(); }

CarUpgradeStats* CarController::UpgradeStats() const {
    return upgradeStats ? upgradeStats.Get() : GetComponent<CarUpgradeStats>();
}

std::vector<Engine::Transform*> CarController::Wheels() const {
    std::vector<Engine::Transform*> out;
    // A missing wheel stays in the list as null, so the indices still match those of wheels.
    for (const auto& wheel : wheels) out.push_back(wheel ? wheel->transform() : nullptr);
    return out;
}

// The world's x = 0 line divides the lanes; a car exactly on it counts as being on its own side.
bool CarController::OnOppositeLane() const { return transform()->position().x < 0.0f; }

// The entry actions run while carState still holds the previous state. There is no check for an
// unchanged state, so setting Racing twice judges the start and boosts twice.
void CarController::SetCarState(Korvane::CarState state) {
    switch (state) {
        case Korvane::CarState::Preview:
            StopAllWheelEffects();
            SetMesh(true);
            // Preview also needs what Crashed does: sound off and body removed.
            [[fallthrough]];
        case Korvane::CarState::Crashed:
            SetSoundEnabled(false);
            RemovePhysicsBody();
            break;
        case Korvane::CarState::Cinematic:
            SetSoundEnabled(true);
            speedometerType = Korvane::SpeedometerType::EngineTorque;
            if (auto* hud = GameplayInterface::Instance()) hud->AttachWorldSpaceCanvas();
            // This is the only state that adds the body. Racing drives on with it, so the car has
            // to pass through Cinematic first.
            AddPhysicsBody();
            break;
        case Korvane::CarState::Racing:
            SetMesh(false);
            speedometerType = Korvane::SpeedometerType::Speed;
            // Judges the revs the car has at this moment, so currentRevs must not be reset before
            // Racing is entered.
            JudgeStart();
            SetSoundEnabled(true);
            break;
    }
    carState = state;
}

void CarController::JudgeStart() {
    const float revs = currentRevs;
    // Any start gets a push: throttle 0.3 for a missed one, 1.0 for a perfect one. Revs below the
    // perfect range only shake the camera, while revs above it also make the wheels skid.
    float boost = 0.3f;
    if (CarControllerExtensions::IsPerfectStartRevs(revs)) {
        if (auto* labels = InfoLabelsController::Instance()) labels->ShowMessage("Perfect start!", {-0.35f, 0.0f, 0.0f});
        boost = 1.0f;
    } else {
        if (auto* effects = ScreenCameraEffects::Instance()) effects->StartShaking(2.0f);
        if (revs > CarControllerExtensions::kPerfectStartRevsHigh) DrawSkid(1.7f);
    }
    SpeedBoost(boost);
}

void CarController::AddPhysicsBody() {
    if (physicsBody) return;
    Engine::Rigidbody* body = GetComponent<Engine::Rigidbody>();
    // A body already on the object is reused and set up like a new one.
    if (!body) body = gameObject()->AddComponent<Engine::Rigidbody>();
    body->SetUseGravity(false);
    body->SetConstraints(static_cast<Engine::RigidbodyConstraints>(116));
    // Continuous detection keeps a fast car from passing through a thin collider between two
    // physics steps.
    body->SetCollisionDetectionMode(Engine::CollisionDetectionMode::Continuous);
    physicsBody = body;
}

void CarController::RemovePhysicsBody() {
    // The component lookup also catches a body that AddPhysicsBody did not create, such as one
    // present when Awake enters Preview.
    Engine::Rigidbody* body = physicsBody ? physicsBody.Get() : GetComponent<Engine::Rigidbody>();
    if (body) Engine::Object::Destroy(body);
    // Cleared so that the next AddPhysicsBody does not take its early return.
    physicsBody = nullptr;
}

void CarController::SetSoundEnabled(bool enabled) {
    // Sets a flag only; the layers start or stop in CarAudio's next Update.
    if (carAudio) carAudio->SetSoundEnabled(enabled);
}

void CarController::SetBrakeLights(bool shown) {
    if (brakesLights) brakesLights->SetActive(shown);
}

void CarController::OnCollisionEnter(const Engine::Collision& collision) {
    // Listeners hear of each contact, including those with a barrier and those that do no harm.
    OnCollision.Raise(collision);
    if (IsRoadBarrier(collision)) {
        SlideAlongBarrier(collision);
        return;
    }
    // Only the impulse's size is passed, by value, so the routine does not refer to the collision
    // after this callback has returned. With disableDeath set the crash sounds are skipped too.
    if (!StaticData::disableDeath) StartCoroutine(CrashRoutine(collision.impulse.Magnitude()));
}

void CarController::OnCollisionStay(const Engine::Collision& collision) {
    // Repeated while the contact lasts, so the stored barrier point, normal and heading follow the
    // car along a bend.
    if (IsRoadBarrier(collision)) SlideAlongBarrier(collision);
}

bool CarController::IsRoadBarrier(const Engine::Collision& collision) {
    return collision.gameObject && collision.gameObject->layer() == kRoadBarrierLayer;
}

void CarController::SlideAlongBarrier(const Engine::Collision& collision) {
    // The barrier holds the car, it does not wreck it. A heading into it would scrub the speed away step
    // after step (the velocity follows the heading), so the car is turned along the barrier and slides on;
    // steering keeps it from turning back in until the car moves off the barrier's line (see Steer).
    Engine::Vector3 normal;
    // The summed contact normals give one mean direction. Its height is dropped because the car
    // only turns about the vertical axis.
    for (const auto& contact : collision.contacts) normal += contact.normal;
    normal.y = 0.0f;
    // With no contacts, or only vertical normals, there is no direction to slide in, and the
    // previous barrier data stays.
    if (normal.SqrMagnitude() <= 0.0f) return;
    normal = normal.Normalized();
    // Along the barrier, the way the road runs.
    Engine::Vector3 along{normal.z, 0.0f, -normal.x};
    // Of the two directions along the barrier, the one towards +z is taken. A normal of (1, 0, 0)
    // first gives (0, 0, -1), which is flipped to (0, 0, 1): heading 0, with the barrier on the
    // left (-1).
    if (along.z < 0.0f) along = -along;
    barrierSide = normal.x < 0.0f ? 1 : -1;
    barrierPoint = transform()->position();
    barrierNormal = normal;
    barrierHeading = std::atan2(along.x, along.z) * Engine::Mathf::Rad2Deg;
    // A car already heading along or away from the barrier keeps its heading and speed; only the
    // barrier data above is updated.
    if (Engine::Vector3::Dot(transform()->forward(), normal) >= 0.0f) return;
    // The car keeps the part of its speed that ran along the barrier (currentSpeed is still the speed the
    // step began with), whatever else the contact took.
    const float kept = currentSpeed * std::cos((currentYAngle - barrierHeading) * Engine::Mathf::Deg2Rad);
    // Heading, transform and velocity change together; turning the transform alone would leave
    // currentYAngle pointing into the barrier.
    currentYAngle = barrierHeading;
    steerAmount = 0.0f;
    transform()->SetRotation(Engine::Quaternion::Euler(0.0f, barrierHeading, 0.0f));
    // A car doing 20 m/s at 60 degrees to the barrier goes on at 10 m/s. Beyond 90 degrees the
    // cosine is negative, and the car is stopped rather than sent backwards.
    if (physicsBody) physicsBody->SetVelocity(transform()->forward() * std::max(kept, 0.0f));
}

Engine::Coroutine CarController::CrashRoutine(float impulse) {
    // Several contacts in one frame each start a routine. The first to reach the isDead test
    // wrecks the car and the others end there, after playing their sounds.
    co_await Engine::WaitForNextFrame();
    SoundEffects* effects = SoundEffects::Instance();
    if (impulse < kCrashImpulse) {
        if (effects) effects->Play("Small crash sound", false, 0.3f);
        co_return;
    }
    if (effects) effects->Play(impulse < kLargeCrashImpulse ? "Small crash sound" : "large crash sound", false, 0.5f);
    // A wreck is wrecked once, and the respawn blink shields the car: neither starts a second crash and
    // with it a second respawn from wherever the camera has drifted.
    if (isDead || _blinkRoutine) co_return;
    // Set before OnCrash is raised, so its listeners already see a dead car. CarAudio::Update also
    // reads it and takes the engine layers down.
    isDead = true;
    zeroToSixtyStart = -1.0f;
    OnCrash.Raise();
    StopAllWheelEffects();
    isAllowToControll = false;
    if (physicsBody) physicsBody->SetVelocity(Engine::Vector3::zero());
}

void CarController::Blink() {
    // Heading and rotation are straightened before the routine starts, because BlinkRoutine sends
    // the car along transform()->forward().
    steerFactor = currentYAngle = steerAmount = 0.0f;
    barrierSide = 0;
    transform()->SetRotation(Engine::Quaternion::identity());
    if (_blinkRoutine) StopCoroutine(_blinkRoutine);
    // A marker for "starting": it already counts as a running blink. If the routine finished
    // inside StartCoroutine it would have stored 0, and writing the id over that would leave the
    // shield on for good.
    _blinkRoutine = -1;
    const int id = StartCoroutine(BlinkRoutine());
    if (_blinkRoutine == -1) _blinkRoutine = id;
}

Engine::Coroutine CarController::BlinkRoutine() {
    isAllowToControll = false;
    if (physicsBody) physicsBody->SetVelocity(transform()->forward() * kRespawnSpeed);
    // Matches the velocity given to the body, so the drive model and the physics start from the
    // same speed.
    currentSpeed = kRespawnSpeed;
    // Six waits of 0.3 s make a shield of 1.8 s. They count real time, so a changed time scale
    // does not stretch it.
    for (int i = 0; i < 3; ++i) {
        co_await Engine::WaitForSecondsRealtime(0.3f);
        co_await Engine::WaitForSecondsRealtime(0.3f);
    }
    isAllowToControll = true;
    // Ends the shield: from here CrashRoutine can wreck the car again.
    _blinkRoutine = 0;
}

// Puts the car back at the world origin, facing straight ahead, with drive values and timings
// cleared. carState and the physics body stay, so entering a new state is a separate step.
void CarController::ResetCar() {
    isDead = false;
    if (physicsBody) physicsBody->SetVelocity(Engine::Vector3::zero());
    transform()->SetPositionAndRotation(Engine::Vector3::zero(), Engine::Quaternion::identity());
    if (bodyModel) bodyModel->SetRotation(Engine::Quaternion::identity());
    currentInertia = accelInput = brakeInput = currentRevs = 0.0f;
    currentGear = 0;
    previousSpeed = currentSpeed = 0.0f;
    currentTilt = Engine::Vector3::zero();
    acceleration = steerFactor = currentYAngle = steerAmount = 0.0f;
    barrierSide = 0;
    // Both timers use -1 for "no run", since 0 is a possible game time.
    zeroToSixtyStart = -1.0f;
    lastZeroTo100Seconds = -1.0f;
    if (auto* hud = GameplayInterface::Instance()) hud->DestroyWorldSpaceCanvas();
    if (auto* camera = GameplayCameraController::Instance()) camera->Detach();
    isAllowToControll = true;
    SetSoundEnabled(true);
    StopAllWheelEffects(true);
}

void CarController::GameOver() {
    isPlayingRotationSkid = false;
    StopAllWheelEffects(true);
    // Switched off before the race is told. CarAudio drops its layers on GameState::GameOver, and
    // with the flag already off its next Update does not start them again.
    SetSoundEnabled(false);
    if (auto* race = GameplayController::Instance()) race->GameOver();
}

void CarController::ReportProgress() {
    if (!GameplayInterface::Instance()) return;
    // Progress along the road is the car's z position.
    if (auto* race = GameplayController::Instance()) race->UpdateSystems(transform()->position().z);
}

void CarController::SetUserData(std::shared_ptr<Korvane::UserCarData> data) {
    const CarStats* s = stats.Get();
    if (!s) return;
    // Without a record, or with one for another car, the car shows its unimproved figures and
    // keeps the record it had.
    if (!data || (userCarData && data->id != userCarData->id)) {
        _acceleration = s->acceleration;
        topSpeed = s->topSpeed;
        secondsTo100 = s->secondsTo100;
        handling = s->handling;
        brakingPower = s->brakingPower;
        LoadPaintTuning();
        return;
    }
    userCarData = std::move(data);
    const CarUpgradeStats* u = upgradeStats.Get();
    // A level beyond its list (the list was shortened since the save) counts as the list's last item.
    auto item = [](const std::vector<BuyableProducts::CarUpgradeProduct>& list,
                   int level) -> const BuyableProducts::CarUpgradeProduct* {
        // Levels count from 1: with three items, level 1 gives the first and level 5 the third.
        // Level 0 or an empty list gives null, meaning no upgrade.
        const int bought = std::min(level, static_cast<int>(list.size()));
        return bought >= 1 ? &list[static_cast<size_t>(bought - 1)] : nullptr;
    };
    const auto* engineItem = u ? item(u->engineUpgrades, userCarData->EngineUpgradeLevel) : nullptr;
    const auto* handlingItem = u ? item(u->handlingUpgrades, userCarData->HandlingUpgradeLevel) : nullptr;
    const auto* brakingItem = u ? item(u->brakingPowerUpgrades, userCarData->BrakingPowerUpgradeLevel) : nullptr;
    // Only the item of the current level counts; earlier levels are not added up. Despite their
    // names, accelerationBonus and topSpeedBonus replace the base figure, while the other bonuses
    // are added: top speed 103 with a bonus of 120 becomes 120, but handling 5 with a bonus of 2
    // becomes 7.
    _acceleration = engineItem ? engineItem->accelerationBonus : s->acceleration;
    secondsTo100 = s->secondsTo100 + (engineItem ? engineItem->secondsTo100Bonus : 0.0f);
    topSpeed = engineItem ? engineItem->topSpeedBonus : s->topSpeed;
    handling = s->handling + (handlingItem ? handlingItem->handlingBonus : 0.0f);
    brakingPower = s->brakingPower + (brakingItem ? brakingItem->brakingPowerBonus : 0.0f);
    if (!userCarData->baseMaterial.empty()) {
        const std::string path = StaticData::materialsPath + "/" + userCarData->baseMaterial;
        // A saved material that no longer exists in the resources is skipped, and the car keeps
        // the one it has.
        if (Engine::Resources::Exists(path)) SetBaseMaterial(Engine::Resources::LoadAsset<Engine::Material>(path));
    }
    LoadPaintTuning();
    LoadWheelsTuning();
}

}  // namespace Korvane
