/*
 * Drives whole races in steps of 1/50 s and checks how GameplayController goes from the intro to
 * Playing, and from a crash to either GameOver or a respawn. A test calls StartRace, which loads
 * the race scene and hands back the car, then steps time with Frames, Seconds or RunToPlaying and
 * raises OnCrash by hand in place of a collision. Results are read from controllers reached
 * through static Instance() calls, so StartRace has to come before them. Waits are probed shortly
 * before and shortly after they fall due, which makes the step counts part of what is tested.
 */
#include "game/flow/gameplay_controller.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "game/cameras/gameplay_camera_controller.h"
#include "game/profile/user_data.h"
#include "game/scoring/score_controller.h"
#include "game/services/game_services_controller.h"
#include "game/traffic/ai_car.h"
#include "game/traffic/ai_cars_controller.h"
#include "tests/game/flow/race_test_support.h"

namespace Korvane {
namespace {

using GameplayControllerTest = RaceTest::RaceFixture;

// Records the broadcast states in order. The event is static and its handler captures this, so the
// destructor has to unsubscribe or a later broadcast would write into a dead listener.
class StateListener {
public:
    StateListener() {
        token = GameplayController::OnGameStateChanged.Subscribe([this](GameState s) { heard.push_back(s); });
    }
    ~StateListener() { GameplayController::OnGameStateChanged.Unsubscribe(token); }
    std::vector<GameState> heard;

private:
    int token;
};

TEST_F(GameplayControllerTest, InitialisationPlacesTheCarAndStartsTheIntro) {
    // Subscribed before StartRace so that no broadcast from the scene load or the first frame is
    // missed.
    StateListener listener;
    CarController* car = StartRace(GameMode::NormalDrive);
    // Set before the first frame runs, because the placement is an offset from where the car
    // stands: x 0.5 becomes 2.3 and z 2 becomes 12. A placement at fixed coordinates would fail
    // the two position checks below.
    car->transform()->SetPosition({0.5f, 0.0f, 2.0f});
    Frames(1);

    EXPECT_EQ(Race()->CurrentCar(), car);
    EXPECT_EQ(Race()->CurrentGameState(), GameState::IntroCinematic);
    EXPECT_EQ(listener.heard, std::vector<GameState>{GameState::IntroCinematic});  // Initializing is never broadcast
    EXPECT_EQ(car->CarState(), CarState::Cinematic);
    const Engine::Vector3 p = car->transform()->position();
    EXPECT_FLOAT_EQ(p.x, 0.5f + 1.8f);
    EXPECT_FLOAT_EQ(p.z, 2.0f + 10.0f);
    EXPECT_EQ(AICarsController::Instance()->CurrentCar(), car);
    EXPECT_EQ(ScoreController::Instance()->Score(), 0.0);
}

// The start-up holds 30 fps until it knows the player; a race runs at the stored choice.
TEST_F(GameplayControllerTest, TheRaceRunsAtTheStoredFrameRate) {
    UserData::SetFrameRate(60);
    // Starting from 30 means that the 60 read below can only have come from the stored choice.
    Engine::Application::SetTargetFrameRate(30);
    StartRace(GameMode::NormalDrive);
    Frames(1);
    EXPECT_EQ(Engine::Application::targetFrameRate(), 60);
    UserData::SetFrameRate(30);
}

TEST_F(GameplayControllerTest, SetGameStateWithTheCurrentStateDoesNothing) {
    StateListener listener;
    CarController* car = StartRace(GameMode::FreeRoaming);
    Frames(1);
    Engine::GameObject* ui = Race()->userInterface.Get();
    ASSERT_TRUE(ui);
    // The intro broadcast has been heard by now; clearing it leaves only what the SetGameState
    // calls below cause.
    listener.heard.clear();

    // The hidden UI works as a probe: entering Playing switches it back on, so if it stays hidden
    // after a call, that call did not run the work of a state change.
    ui->SetActive(false);
    Race()->SetGameState(GameState::IntroCinematic);
    EXPECT_FALSE(ui->activeSelf());
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_EQ(car->CarState(), CarState::Cinematic);

    Race()->SetGameState(GameState::Playing);
    EXPECT_TRUE(ui->activeSelf());
    EXPECT_EQ(car->CarState(), CarState::Racing);
    EXPECT_EQ(listener.heard, std::vector<GameState>{GameState::Playing});

    // The same probe once more, now for Playing set twice. The list still holds the single entry
    // from the first call.
    ui->SetActive(false);
    Race()->SetGameState(GameState::Playing);
    EXPECT_FALSE(ui->activeSelf());
    EXPECT_EQ(listener.heard.size(), 1u);
}

TEST_F(GameplayControllerTest, CountdownTakesFourSecondsThenTheCarRaces) {
    CarController* car = StartRace(GameMode::NormalDrive);
    Frames(1);
    // One frame has already run, so 195 more make 196 frames, or 3.92 s, still inside the
    // countdown. The ten frames of the next wait bring it to 4.12 s, just past the four seconds.
    Seconds(3.9);
    EXPECT_EQ(Race()->CurrentGameState(), GameState::IntroCinematic);
    Seconds(0.2);
    EXPECT_EQ(Race()->CurrentGameState(), GameState::Playing);
    EXPECT_EQ(car->CarState(), CarState::Racing);
}

TEST_F(GameplayControllerTest, WithoutInputTheCarOnlyRollsOnTheStartBoost) {
    CarController* car = StartRace(GameMode::NormalDrive);
    RunToPlaying();
    EXPECT_LE(Engine::Time::time(), 4.1f);
    // Revs of 0 at the start are no perfect start: one second at throttle 0.3, then nothing but drag.
    Seconds(1.2);
    // Taken 1.2 s into the race, after the one-second boost has ended, so any higher speed later
    // on would mean the car is still being driven.
    const float afterBoost = car->CurrentSpeed();
    Seconds(5.0);
    EXPECT_EQ(car->AccelInput(), 0.0f);
    EXPECT_LE(car->CurrentSpeed(), afterBoost);
    EXPECT_EQ(Race()->CurrentGameState(), GameState::Playing);
    // The car reports where it stood before the physics step moved it.
    EXPECT_GT(Race()->DistanceTraveled(), 10.0f);
    EXPECT_LE(Race()->DistanceTraveled(), car->transform()->position().z);
}

TEST_F(GameplayControllerTest, CrashInNormalDriveEndsTheRaceTwoSecondsLater) {
    UserData::SetFunds(100);
    CarController* car = StartRace(GameMode::NormalDrive);
    // Created after StartRace, because the scene loads in there would take away an object that is
    // not marked DontDestroyOnLoad.
    auto* services = Engine::GameObject::Create("Services")->AddComponent<GameServicesController>();
    services->Initialize();
    RunToPlaying();
    ScoreController::Instance()->AddScore(1000.0f);

    car->OnCrash.Raise();
    // 95 frames take this to 1.9 s after the crash, and the 6 frames of the next wait to 2.02 s,
    // so the end of the race is caught between those two points.
    Seconds(1.9);
    EXPECT_EQ(Race()->CurrentGameState(), GameState::Playing);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(Engine::SceneManager::GetSceneByName(kEndSceneName), nullptr);

    Seconds(0.12);
    EXPECT_EQ(Race()->CurrentGameState(), GameState::GameOver);
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    // The game time scale is 0 here, yet stepping frames still lets the end scene finish loading.
    Frames(3);
    Engine::Scene* end = Engine::SceneManager::GetSceneByName(kEndSceneName);
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->isLoaded());
    EXPECT_NE(Engine::SceneManager::GetSceneByName(kGameSceneName), nullptr);  // loaded on top of the race

    const double score = ScoreController::Instance()->Score();
    const int64_t earned = ScoreController::Instance()->EarnedFunds();
    // The product is cut to a whole number before it is doubled, so the payout is always even.
    // 0.009f lies slightly below 0.009: a score of exactly 1000 gives 8.9999996, which is cut to 8
    // and pays 16, not 18. The expected value has to use the same float constant and the same
    // order of steps.
    EXPECT_EQ(earned, static_cast<int64_t>(score * static_cast<double>(0.009f)) * 2);
    EXPECT_EQ(UserData::Funds(), 100 + earned);
    ASSERT_EQ(services->PostedScores().size(), 1u);
    EXPECT_EQ(services->PostedScores()[0], static_cast<int64_t>(score));
    EXPECT_EQ(Race()->CrashCount(), 1);
    EXPECT_EQ(Race()->RespawnCount(), 0);
}

TEST_F(GameplayControllerTest, TwoQuickCrashesEndTheRaceAndPayOnce) {
    UserData::SetFunds(100);
    CarController* car = StartRace(GameMode::NormalDrive);
    RunToPlaying();
    ScoreController::Instance()->AddScore(1000.0f);
    // Counts arrivals of the end scene by name, since a lookup by name could not tell one load
    // from two.
    int endScenes = 0;
    Engine::SceneManager::sceneLoaded().Subscribe([&](Engine::Scene* scene, Engine::LoadSceneMode) {
        if (scene->name() == kEndSceneName) ++endScenes;
    });

    car->OnCrash.Raise();
    Seconds(0.5);
    // This crash comes 0.5 s after the first, so its follow-up is due at 2.5 s. The first one ends
    // the race at about 2 s and freezes game time with roughly half a second of the second wait
    // left.
    car->OnCrash.Raise();
    Seconds(2.0);
    ASSERT_EQ(Race()->CurrentGameState(), GameState::GameOver);
    Frames(3);
    EXPECT_EQ(endScenes, 1);
    const int64_t earned = ScoreController::Instance()->EarnedFunds();
    EXPECT_EQ(earned, static_cast<int64_t>(ScoreController::Instance()->Score() * static_cast<double>(0.009f)) * 2);
    EXPECT_EQ(UserData::Funds(), 100 + earned);
    // Game time is frozen now: the second follow-up waits, and finds the race already over.
    Engine::Time::SetTimeScale(1.0f);
    // One second is more than the half second still outstanding, so the second follow-up does run
    // here, and the unchanged count, earnings and funds show that it neither loads nor pays again.
    Seconds(1.0);
    EXPECT_EQ(endScenes, 1);
    EXPECT_EQ(ScoreController::Instance()->EarnedFunds(), earned);
    EXPECT_EQ(UserData::Funds(), 100 + earned);
}

// A traffic car: a body on the traffic layer.
AICar* PlaceTraffic(Engine::Vector3 position) {
    Engine::GameObject* go = Engine::GameObject::Create("Traffic Car");
    go->SetLayer(9);
    go->transform()->SetPosition(position);
    auto* body = go->AddComponent<Engine::Rigidbody>();
    body->SetUseGravity(false);
    // Kinematic and without gravity, so neither falling nor contacts shift the car from the spot
    // the test chose.
    body->SetIsKinematic(true);
    go->AddComponent<Engine::BoxCollider>();
    auto* ai = go->AddComponent<AICar>();
    // Registered with the controller, so the car counts in its AICars list, which the free-roaming
    // test checks after the respawn.
    AICarsController::Instance()->Add(ai);
    return ai;
}

TEST_F(GameplayControllerTest, CrashInFreeRoamingRespawnsAtTheCameraAndCountsDownInHalfSeconds) {
    CarController* car = StartRace(GameMode::FreeRoaming);
    RunToPlaying();
    Seconds(1.0);

    car->OnCrash.Raise();
    Seconds(1.0);
    const Engine::Vector3 camera = GameplayCameraController::Instance()->VirtualCamera()->transform()->position();
    // One car 20 ahead of the camera and one 60 ahead, in the same lane: the respawn must clear
    // the first and keep the second, so the reach of the clearing has to end between them.
    AICar* ahead = PlaceTraffic({camera.x, 0.0f, camera.z + 20.0f});
    AICar* farAhead = PlaceTraffic({camera.x, 0.0f, camera.z + 60.0f});

    Engine::Vector3 cameraAtRespawn, carAtRespawn;
    int respawns = 0;
    // Both positions are copied inside the event, because the car and the camera can move on in
    // the frames before the checks run.
    Race()->OnCarRespawn.Subscribe([&] {
        ++respawns;
        cameraAtRespawn = GameplayCameraController::Instance()->VirtualCamera()->transform()->position();
        carAtRespawn = car->transform()->position();
    });
    // Set by hand so that the IsDead check after the respawn proves the flag was cleared and not
    // merely never set.
    car->SetIsDead(true);
    Seconds(1.02);
    ASSERT_EQ(respawns, 1);

    EXPECT_FLOAT_EQ(carAtRespawn.x, cameraAtRespawn.x);
    EXPECT_FLOAT_EQ(carAtRespawn.y, 0.0f);
    EXPECT_FLOAT_EQ(carAtRespawn.z, cameraAtRespawn.z);
    EXPECT_FALSE(car->IsDead());
    EXPECT_FALSE(ahead->gameObject()->activeSelf());
    EXPECT_TRUE(farAhead->gameObject()->activeSelf());
    EXPECT_EQ(AICarsController::Instance()->AICars.size(), 1u);
    EXPECT_EQ(Race()->CurrentGameState(), GameState::Playing);
    EXPECT_EQ(Race()->RespawnCount(), 1);

    // Each label is read in the middle of its half second. Seconds(0.25) rounds up to 13 frames,
    // so the reads fall 0.26, 0.78, 1.30 and 1.82 s into this loop, each inside its own window.
    const char* expected[] = {"4", "3", "2", "1"};
    for (const char* label : expected) {
        Seconds(0.25);
        EXPECT_EQ(GameplayCameraController::Instance()->CountdownText(), label);
        Seconds(0.25);
    }
    // The loop takes 104 frames, or 2.08 s, and these 5 more pass the end of the last label, after
    // which the text must be empty.
    Seconds(0.1);
    EXPECT_EQ(GameplayCameraController::Instance()->CountdownText(), "");
    EXPECT_EQ(Race()->CurrentGameState(), GameState::Playing);
}

TEST_F(GameplayControllerTest, RespawnFarDownTheRoadClearsTheTrafficBehindTheRespawnPoint) {
    CarController* car = StartRace(GameMode::FreeRoaming);
    RunToPlaying();
    Seconds(1.0);
    // Far from the start, and short of where the floating origin would move the world.
    car->transform()->SetPosition({1.8f, 0.0f, 1500.0f});
    Frames(2);

    car->OnCrash.Raise();
    Seconds(1.0);
    const Engine::Vector3 camera = GameplayCameraController::Instance()->VirtualCamera()->transform()->position();
    // Both cars stand 30 behind the camera and differ only in x, by 3.6. Clearing has to look at
    // the lane as well as the distance, or the second car would vanish too.
    AICar* behind = PlaceTraffic({camera.x, 0.0f, camera.z - 30.0f});
    AICar* otherLane = PlaceTraffic({camera.x + 3.6f, 0.0f, camera.z - 30.0f});
    Seconds(1.02);
    ASSERT_EQ(Race()->RespawnCount(), 1);

    // The car comes back at the camera, so a z above 1490 also shows that the camera had followed
    // the jump to 1500 and that the respawn did not return to the start.
    EXPECT_GT(car->transform()->position().z, 1490.0f);
    EXPECT_FALSE(behind->gameObject()->activeSelf()) << "it would run into the car coming back";
    EXPECT_TRUE(otherLane->gameObject()->activeSelf());
}

}  // namespace
}  // namespace Korvane
