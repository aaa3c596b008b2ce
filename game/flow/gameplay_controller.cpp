/*
 * Drives a race through gameState: Start runs the Initializing entry action, which brings the
 * subsystems up and moves on to IntroCinematic, and later changes go through SetGameState,
 * directly or as requests raised in RaceState. Each such change is stored, published, acted on in
 * OnStateChanged and then broadcast, so listeners find the new state already in place. While the
 * car races, UpdateSystems turns its position into progress for road, terrain and score. A crash
 * schedules Respawn or GameOver by name, depending on the mode.
 */
#include "game/flow/gameplay_controller.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world_origin.h"
#include "engine/physics/physics.h"
#include "game/cameras/gameplay_camera_controller.h"
#include "game/cameras/screen_camera_effects.h"
#include "game/profile/user_data.h"
#include "game/shared/static_data.h"
#include "game/hud/gameplay_input.h"
#include "game/hud/gameplay_interface.h"
#include "game/shared/scene_names.h"
#include "game/scoring/driving_tricks_controller.h"
#include "game/scoring/score_controller.h"
#include "game/scoring/time_attack_controller.h"
#include "game/services/game_services_controller.h"
#include "game/traffic/ai_car.h"
#include "game/traffic/ai_cars_controller.h"
#include "game/vehicle/car_controller.h"
#include "game/audio/music_controller.h"
#include "game/world/road_generator.h"
#include "game/world/terrain_generator.h"

namespace Korvane {
namespace {

constexpr float kCrashFollowUpSeconds = 2.0f;
constexpr float kStartAhead = 10.0f;
// A mask with bit 9 alone, so both sweeps look at layer 9 and nothing else.
constexpr int kTrafficLayerMask = 1 << 9;
constexpr int kCastResultSize = 10;
constexpr float kSphereSweepRadius = 10.0f;
constexpr float kSphereSweepLength = 35.0f;
// Half sizes: the swept box is 3 wide, 4 high and 8.8 long.
const Engine::Vector3 kBoxSweepHalfExtents{1.5f, 2.0f, 4.4f};
constexpr float kBoxSweepLength = 80.0f;

// A hit counts when it carries a transform and a rigid body whose object is a traffic car.
AICar* TrafficCarOf(const Engine::RaycastHit& hit) {
    if (!hit.transform || !hit.rigidbody) return nullptr;
    return hit.rigidbody->GetComponent<AICar>();
}

void LogMissing(const char* part) { Engine::Log::Error(std::string("GameplayController: the race scene has no ") + part); }

}  // namespace

GameplayController::GameplayController() {
    // Invoke looks methods up by name, so these strings must match the ones OnCrash passes.
    RegisterInvokable("Respawn", &GameplayController::Respawn);
    RegisterInvokable("GameOver", &GameplayController::GameOver);
}

void GameplayController::Awake() {
    instance = this;
    // Ownership comes before Publish, which does nothing for a controller that does not own
    // RaceState.
    RaceState::SetOwner(this);
    Publish();
    // A controller that has been replaced may still be subscribed; the Instance check in each of
    // these listeners leaves the answer to the current one.
    gameStateRequests = RaceState::OnGameStateRequested.Listen([this](GameState state) {
        if (Instance() == this) SetGameState(state);
    });
    gameOverRequests = RaceState::OnGameOverRequested.Listen([this] {
        if (Instance() == this) GameOver();
    });
    // Progress counts only in a race scene with its interface.
    progressReports = RaceState::OnCarProgress.Listen([this](float carZ) {
        if (Instance() == this && GameplayInterface::Instance()) UpdateSystems(carZ);
    });
    UserData::ApplyFrameRate();
}

void GameplayController::Publish() const {
    if (!RaceState::OwnedBy(this)) return;
    RaceState::SetCurrentCar(currentCar.Get());
    RaceState::SetGameState(gameState);
    RaceState::SetDistanceTraveled(distanceTraveled);
}

void GameplayController::SetCurrentGameState(GameState state) {
    gameState = state;
    Publish();
}

// Runs the entry action directly: gameState already starts as Initializing, and SetGameState
// returns early when the state does not change.
void GameplayController::Start() { OnStateChanged(); }

void GameplayController::OnDisable() { crashSubscription.Reset(); }

void GameplayController::SetGameState(GameState state) {
    // A repeated request must not run the entry actions again, such as restarting the Time Attack
    // clock.
    if (state == gameState) return;
    gameState = state;
    Publish();
    OnStateChanged();
    OnGameStateChanged.Raise(state);
}

void GameplayController::OnStateChanged() {
    switch (gameState) {
        case GameState::Initializing:
            Initialize();
            break;
        case GameState::IntroCinematic:
            if (auto* ui = userInterface.Get()) ui->SetActive(true);
            if (auto* camera = GameplayCameraController::Instance()) camera->StartIntroCinematic(1.0f);
            if (auto* car = currentCar.Get()) car->SetCarState(CarState::Cinematic);
            break;
        case GameState::Playing:
            if (auto* ui = userInterface.Get()) ui->SetActive(true);
            if (auto* input = GameplayInput::Instance()) input->SoftCalibration();
            if (auto* car = currentCar.Get()) car->SetCarState(CarState::Racing);
            if (StaticData::CurrentGameMode() == GameMode::TimeAttack) {
                if (auto* clock = TimeAttackController::Instance()) clock->StartCount();
            }
            break;
        case GameState::GameOver:
            break;
    }
}

void GameplayController::Initialize() {
    // UpdateSystems adds the total shift to the car's z, so a total left from an earlier race
    // would count as distance in this one.
    Engine::WorldOrigin::ResetTotal();
    CarController* car = Engine::FindObjectOfType<CarController>();
    // Without a car the race stays in Initializing and none of the subsystems below is brought up.
    if (!car) {
        LogMissing("player car");
        return;
    }
    currentCar = car;
    // Published before the subsystems start, so they can already find the car through RaceState.
    Publish();
    crashSubscription = car->OnCrash.Listen([this] { OnCrash(); });

    // These three may be absent without a log entry; their calls are just skipped.
    if (auto* traffic = AICarsController::Instance()) traffic->Initialize();
    if (auto* terrain = TerrainGenerator::Instance()) terrain->InitializeTerrain();
    if (auto* road = RoadGenerator::Instance()) road->InitializeRoad();

    // The six below are required parts of the race scene; a missing one is a scene error, not a reason to stop.
    if (auto* input = GameplayInput::Instance()) input->InitializeInput(); else LogMissing("GameplayInput");
    if (auto* hud = GameplayInterface::Instance()) hud->InitializeInterface(); else LogMissing("GameplayInterface");
    if (auto* score = ScoreController::Instance()) score->InitializeScores(); else LogMissing("ScoreController");
    if (auto* camera = GameplayCameraController::Instance()) camera->Initialize(); else LogMissing("GameplayCameraController");
    if (auto* tricks = DrivingTricksController::Instance()) tricks->Initialize(); else LogMissing("DrivingTricksController");
    if (auto* effects = ScreenCameraEffects::Instance()) effects->Initialize(car->transform()); else LogMissing("ScreenCameraEffects");

    Engine::Transform* t = car->transform();
    // Moves the car relative to its place in the scene, after the subsystems were initialised with
    // it still there. With a lane size of 4, a car at (0, 0, 0) goes to (2, 0, 10).
    t->SetPosition(t->position() + Engine::Vector3::right() * (StaticData::laneSize / 2.0f) +
                   Engine::Vector3::forward() * kStartAhead);

    // A nested state change: the intro's entry action and its broadcast finish before Initialize
    // returns.
    SetGameState(GameState::IntroCinematic);
}

void GameplayController::OnCrash() {
    ++crashCount;
    const GameMode mode = StaticData::CurrentGameMode();
    // These two modes carry on after a crash; in the others the race ends.
    const bool respawns = mode == GameMode::FreeRoaming || mode == GameMode::TimeAttack;
    Invoke(respawns ? "Respawn" : "GameOver", kCrashFollowUpSeconds);
}

void GameplayController::ClearTrafficAround(Engine::Vector3 respawnPoint) {
    std::array<Engine::RaycastHit, kCastResultSize> castResult{};
    const Engine::Vector3 origin = respawnPoint;
    // Looks ahead of the point. The buffer holds 10 hits, so hits beyond that are not returned,
    // and only the first `hits` entries are read.
    const int hits = Engine::Physics::SphereCastNonAlloc(origin, kSphereSweepRadius, Engine::Vector3::forward(),
                                                        castResult.data(), kCastResultSize, kSphereSweepLength,
                                                        kTrafficLayerMask);
    // One car can be listed twice, through several colliders or through both sweeps, so
    // destruction waits until the list is complete.
    std::vector<Engine::Ref<AICar>> doomed;
    for (int i = 0; i < hits; ++i)
        if (AICar* ai = TrafficCarOf(castResult[static_cast<size_t>(i)])) doomed.emplace_back(ai);

    // Behind the point the car comes back at, in its lane and facing the way it will face (straight along
    // the road): the traffic that would run into it from behind.
    Engine::RaycastHit boxHit;
    // A single cast reports the nearest hit, so at most one car behind the point is removed.
    if (Engine::Physics::BoxCast(origin, kBoxSweepHalfExtents, Engine::Vector3::back(), boxHit,
                                 Engine::Quaternion::identity(), kBoxSweepLength, kTrafficLayerMask))
        if (AICar* ai = TrafficCarOf(boxHit)) doomed.emplace_back(ai);

    // The reference and the active flag are checked at each entry, so a car that an earlier entry
    // has already removed or switched off is skipped.
    for (auto& ai : doomed)
        if (ai && ai->gameObject()->activeInHierarchy()) ai->Destroy();
}

void GameplayController::Respawn() {
    CarController* car = currentCar.Get();
    auto* camera = GameplayCameraController::Instance();
    // The camera supplies the respawn point, so without it, or without a car, nothing is changed
    // or counted.
    if (!car || !camera || !camera->VirtualCamera()) return;
    // After a crash the virtual camera stops following and drifts on along the road: near the crash site.
    const Engine::Vector3 p = camera->VirtualCamera()->transform()->position();
    // Takes the camera's place along and across the road but drops its height, putting the car at
    // y = 0.
    const Engine::Vector3 respawnPoint{p.x, 0.0f, p.z};
    // Done before the car is moved, so it is not set down among the traffic the sweeps find.
    ClearTrafficAround(respawnPoint);

    Engine::Transform* t = car->transform();
    t->SetRotation(Engine::Quaternion::identity());
    t->SetPosition(respawnPoint);
    car->SetIsDead(false);
    car->Blink();
    ++respawnCount;
    // Raised once the car is in place and alive, and before the intro, so the race camera is
    // following the car again when the shot starts.
    OnCarRespawn.Raise();
    camera->StartIntroCinematic(0.5f);
}

// Progress is the difference from the last report, and OnOriginShifted moves lastCarZ along with
// the world. If lastCarZ is 2,050 and the world shifts by -2,000, it becomes 50; a next report of
// 51 then gives d = 1 instead of -1,999.
void GameplayController::UpdateSystems(float carZ) {
    const float d = carZ - lastCarZ;
    if (auto* road = RoadGenerator::Instance()) road->UpdateSystem(d);
    if (auto* terrain = TerrainGenerator::Instance()) terrain->UpdateSystem(d);
    if (auto* score = ScoreController::Instance()) {
        // The score also needs the car's speed, so it is left out when there is no car.
        if (auto* car = currentCar.Get()) score->UpdateScore(d, car->CurrentSpeed());
    }
    lastCarZ = carZ;
    // Adding the shifts back keeps the distance growing across them: z = 51 after 2,000 metres of
    // shifts gives 2,051.
    distanceTraveled = static_cast<float>(carZ + Engine::WorldOrigin::Total().z);
    Publish();
}

void GameplayController::GameOver() {
    // A second crash inside the 2 s follow-up schedules a second call: the race ends, and pays, once.
    if (gameState == GameState::GameOver) return;
    // Set first, so a further call arriving from here on stops at the check above.
    SetGameState(GameState::GameOver);
    // Freezes game time while the race scene stays loaded; the results scene is added on top of
    // it.
    Engine::Time::SetTimeScale(0.0f);
    Engine::SceneManager::LoadSceneAsync(kEndSceneName, Engine::LoadSceneMode::Additive);
    auto* score = ScoreController::Instance();
    // Runs before Score() is read below, so the posted figure includes whatever this call changes.
    if (score) score->OnGameOver();
    if (auto* services = GameServicesController::Instance())
        services->PostScore(static_cast<int64_t>(std::trunc(score ? score->Score() : 0.0)));
    if (auto* music = MusicController::Instance()) music->VolumeUp();
}

}  // namespace Korvane
