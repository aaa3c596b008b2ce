/*
 * Drives one traffic car: its speed eases towards a target, its velocity is set along its forward
 * direction each frame, and lane changes run as coroutines. Initialize gives it a lane, a
 * direction and a segment, and each new segment may push it off a lane that ends. Falling behind
 * the player, or touching another traffic car just after being placed, retires it through Destroy.
 * That deactivates the object instead of deleting it, so Initialize resets the state of a life
 * while the cruise speed drawn in Awake stays.
 */
#include "game/traffic/ai_car.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/shared/race_state.h"
#include "game/shared/static_data.h"
#include "game/traffic/ai_cars_controller.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_stats.h"
#include "game/world/road_segment.h"

namespace Korvane {
namespace {

// A car goes once it is more than 60 behind the player; one marked dead goes at 20 behind or over
// 400 away, after its first 0.2 seconds.
constexpr float kBehindDespawn = 60.0f;
constexpr float kDeadBehindDespawn = 20.0f;
constexpr float kDeadFarDespawn = 400.0f;
constexpr float kDeadGraceSeconds = 0.2f;
constexpr float kPlacedIntoAnotherSeconds = 0.2f;
constexpr float kMinCruise = 8.0f;
constexpr float kMaxCruise = 14.0f;
constexpr float kFastPlayerKmh = 250.0f;
constexpr float kSecondStopDelay = 0.5f;

// `part` must be given in lower case, as only the name is lowered.
bool NameContains(const std::string& name, const char* part) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find(part) != std::string::npos;
}

void CollectByName(Engine::GameObject* object, const char* part, std::vector<Engine::Ref<Engine::GameObject>>& out) {
    if (NameContains(object->name(), part)) out.emplace_back(object);
    for (const auto& child : object->children()) CollectByName(child.get(), part, out);
}

// The socket digit at `index`, or -1 when the socket is too short or not a digit there.
int SocketDigit(const std::string& socket, size_t index) {
    // The cast matters: isdigit is undefined for negative char values. For "32", index 0 gives 3,
    // index 1 gives 2 and index 2 gives -1.
    if (socket.size() <= index || !std::isdigit(static_cast<unsigned char>(socket[index]))) return -1;
    return socket[index] - '0';
}

CarController* PlayerCar() {
    return RaceState::CurrentCar();
}

}  // namespace

// Invoke finds the method by this name, so it must match the string in OnCollisionEnter.
AICar::AICar() { RegisterInvokable("Stop", &AICar::Stop); }

void AICar::Awake() {
    stats = GetComponent<CarStats>();
    TurnSignalsOff();
    originalSpeed = Engine::Random::Global().Range(kMinCruise, kMaxCruise);
    // Judged once, at creation: if the player is at 250 km/h or more then, the cruise range
    // becomes 16 to 28 instead of 8 to 14.
    if (CarController* player = PlayerCar(); player && player->CurrentSpeed() >= kFastPlayerKmh) originalSpeed *= 2.0f;
    acceleration = defaultAcceleration;
    targetSpeed = originalSpeed * speedMultiplier;
}

void AICar::Start() {
    gameObject()->SetLayer(kTrafficLayer);
    // The collider may sit on a child object, which has a layer of its own.
    if (Engine::Collider* own = collider.Get()) own->gameObject()->SetLayer(kTrafficLayer);
}

void AICar::Initialize(int currentLane, bool onOppositeLane, RoadSegment* startSegment, float minAutoChangeLaneDelay,
                       float maxAutoChangeLaneDelay, float speedFactor) {
    speedMultiplier = speedFactor;
    minLaneAutoChangeDelay = minAutoChangeLaneDelay;
    maxLaneAutoChangeDelay = maxAutoChangeLaneDelay;
    // An inactive object gets no routine here, so a car that should change lanes by itself must be
    // active before this call.
    if (gameObject()->activeInHierarchy()) autoLaneChangeRoutine = StartCoroutine(AutoLaneChange());
    isDead = false;
    AddBody();
    if (!collider) collider = GetComponentInChildren<Engine::Collider>(true);
    CurrentLaneNumber = currentLane;
    OnOppositeLane = onOppositeLane;
    // Must follow the lane number and the direction, because ApplyLaneDrop reads both and may
    // start a lane change at once.
    SetCurrentSegment(startSegment);
    lifetime = 0.0f;
    acceleration = defaultAcceleration;
    targetSpeed = originalSpeed * speedMultiplier;
    FindTurnSignals();
    TurnSignalsOff();
}

// Can be called again without adding a second body. A body found on the object keeps its own
// settings; a new one has gravity off and height and rotation frozen, so the velocity moves the
// car on a level.
void AICar::AddBody() {
    if (!Body) Body = GetComponent<Engine::Rigidbody>();
    if (Body) return;
    auto* body = gameObject()->AddComponent<Engine::Rigidbody>();
    body->SetUseGravity(false);
    body->SetConstraints(Engine::RigidbodyConstraints::FreezePositionY | Engine::RigidbodyConstraints::FreezeRotation);
    Body = body;
}

void AICar::FindTurnSignals() {
    if (leftTurnSignals.empty()) CollectByName(gameObject(), "left_turn_signal", leftTurnSignals);
    if (rightTurnSignals.empty()) CollectByName(gameObject(), "right_turn_signal", rightTurnSignals);
}

void AICar::SetCurrentSegment(RoadSegment* segment) {
    // Null counts as no change: it clears the segment but skips ApplyLaneDrop, which uses the
    // segment unchecked.
    const bool changed = segment && segment != currentSegment.Get();
    currentSegment = segment;
    if (changed) ApplyLaneDrop();
}

// Where the segment ends in the car's direction of travel the lane count may shrink: a car on a lane that
// ends there moves to the outermost lane that goes on.
void AICar::ApplyLaneDrop() {
    RoadSegment* segment = currentSegment.Get();
    // Cars on the opposite side drive towards the previous segment, so their neighbour and socket
    // digit differ.
    RoadSegment* neighbour = OnOppositeLane ? segment->PreviousSegment() : segment->NextSegment();
    if (!neighbour) return;
    const int lanes = OnOppositeLane ? SocketDigit(neighbour->StartSocket(), 1) : SocketDigit(neighbour->EndSocket(), 0);
    // A direction without lanes, or a socket without a digit, leaves no lane to move to.
    if (lanes <= 0) return;
    // Lanes count from 0: with 2 lanes ahead, a car on lane 2 moves to lane 1, while lanes 0 and 1
    // stay.
    if (CurrentLaneNumber >= lanes) ChangeLane(lanes - 1);
}

void AICar::ChangeLane(int targetLane) {
    RoadSegment* segment = currentSegment.Get();
    if (!segment || segment->Lanes.empty() || targetLane < 0) return;
    // Too high a target becomes the last lane: 5 on a segment with 3 lanes gives index 2.
    const size_t index = std::min(static_cast<size_t>(targetLane), segment->Lanes.size() - 1);
    ChangeLane(&segment->Lanes[index]);
}

void AICar::ChangeLane(const IRoadLane* lane) {
    if (!lane) return;
    // A lane from outside the current segment is still driven to, but it is no lane of the car's road.
    currentLane = RoadLaneRef(currentSegment.Get(), lane);
    // The offset is in lane widths: 1.5 with a lane size of 3.6 makes a target x of 5.4.
    currentRoutine = StartCoroutine(LaneChangeMovement(lane->Offset().x * StaticData::laneSize));
    CurrentLaneNumber = currentLane ? static_cast<int>(currentLane.Index()) : 0;
}

void AICar::Stop() {
    if (Engine::Rigidbody* body = Body.Get()) body->SetVelocity(Engine::Vector3::zero());
}

void AICar::Update() {
    CarController* player = PlayerCar();
    const float z = transform()->position().z;
    if (player) {
        const float playerZ = player->transform()->position().z;
        if (z < playerZ - kBehindDespawn) {
            Destroy();
            // Leaving here keeps the code below from setting the velocity that Destroy has just
            // cleared.
            return;
        }
        if (isDead && lifetime > kDeadGraceSeconds && (z < playerZ - kDeadBehindDespawn || distanceToPlayer > kDeadFarDespawn)) {
            Destroy();
            return;
        }
    }
    const float dt = Engine::Time::deltaTime();
    lifetime += dt;
    // Covers a share of the remaining gap each frame: from 0 towards 12, with dt 0.02 and
    // acceleration 2, the speed becomes 0.48.
    speed = Engine::Mathf::Lerp(speed, targetSpeed, dt * acceleration);
    if (Engine::Rigidbody* body = Body.Get()) body->SetVelocity(transform()->forward() * speed);
}

void AICar::OnCollisionEnter(const Engine::Collision& collision) {
    AICar* other = collision.gameObject ? collision.gameObject->GetComponent<AICar>() : nullptr;
    Stop();
    Invoke("Stop", kSecondStopDelay);
    currentAngle = 0.0f;
    StopRoutines();
    if (!other || isDead) return;
    if (collision.gameObject->GetComponent<CarController>()) isDead = true;
    // Contact with another traffic car within 0.2 seconds of placement means the two were placed
    // into each other, so this one is removed.
    if (lifetime <= kPlacedIntoAnotherSeconds) Destroy();
}

void AICar::Destroy() {
    if (auto* spawner = AICarsController::Instance()) spawner->Remove(this);
    // Cleared by hand because StopRoutines resets only the blink and auto lane change handles.
    currentRoutine = 0;
    Stop();
    currentAngle = 0.0f;
    StopRoutines();
    gameObject()->SetActive(false);
    isDead = false;
    lifetime = 0.0f;
}

void AICar::OnDisable() {
    // Deactivation stops every routine; their handles must not outlive them.
    leftBlinkRoutine = rightBlinkRoutine = autoLaneChangeRoutine = 0;
}

void AICar::StopRoutines() {
    StopAllCoroutines();
    leftBlinkRoutine = rightBlinkRoutine = autoLaneChangeRoutine = 0;
}

}  // namespace Korvane
