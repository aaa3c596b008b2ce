/*
 * Runs the race camera rig in a loaded race and reads back what it did to the countdown label, the
 * virtual camera, the container above the rig and the main camera. A typical test calls LoadRace,
 * steps frames through the intro or calls RunUntilPlaying, then causes an event or drives the car.
 * Time moves on through the frames a test asks for, thirty to the second, so a wait is a number of
 * frames and times can be compared closely. Changes made between LoadRace and the first frame are
 * in place when the rig initializes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/cameras/camera_test_support.h"

namespace Korvane::CameraTest {
namespace {

using Engine::Time;

class GameplayCameraControllerTest : public RaceCameraFixture {
protected:
    // Every change of the countdown label with the game time it appeared at, until the label is empty.
    std::vector<std::pair<std::string, float>> RecordCountdown(int limit = 200) {
        // The label is read before the frame advances, so a text that is already showing is
        // recorded at the current time. An empty label at the start doesn't end the loop, because
        // it equals the initial value of last; only a change from text to empty does. The limit
        // stops a countdown that never ends.
        std::vector<std::pair<std::string, float>> shown;
        std::string last;
        for (int i = 0; i < limit; ++i) {
            if (rig->CountdownText() != last) {
                last = rig->CountdownText();
                if (last.empty()) break;
                shown.emplace_back(last, Time::time());
            }
            Frames(1);
        }
        return shown;
    }
    // Drives the car at full throttle for a while so that speed-driven values move.
    void DriveFor(int frames) {
        // The throttle stays down after this returns. A test that needs the car to slow must
        // release it itself.
        car->Accelerate(true);
        Frames(frames);
    }
};

TEST_F(GameplayCameraControllerTest, RaceStartCountsDownOneSecondApartAndPlaysAtFourSeconds) {
    LoadRace();
    int ended = 0;
    rig->OnCountdownEnded.Subscribe([&] { ++ended; });
    // Created after loading and before the first frame, so it catches the change to Playing that
    // is looked up further down.
    StateChanges changes;
    Engine::GameObject* label = rig->countdownText.Get();
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->activeSelf());

    Frames(1);
    EXPECT_EQ(controller->CurrentGameState(), GameState::IntroCinematic);
    EXPECT_TRUE(label->activeSelf());
    auto shown = RecordCountdown();

    ASSERT_EQ(shown.size(), 4u);
    const char* texts[] = {"4", "3", "2", "1"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(shown[i].first, texts[i]);
        // The first step began inside the first frame; each later one a whole second after the last.
        if (i > 0) {
            EXPECT_NEAR(shown[i].second, static_cast<float>(i), 1e-3f) << texts[i];
        }
    }
    EXPECT_NEAR(changes.TimeOf(GameState::Playing), 4.0f, 1e-3f);
    EXPECT_EQ(controller->CurrentGameState(), GameState::Playing);
    EXPECT_EQ(car->CarState(), CarState::Racing);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(TicksPlayed(), 4);
    int goBeeps = 0;
    // Adds one for each voice that holds the clip, so a second voice with the same sound would
    // make the count 2.
    for (int i = 0; i < SoundEffects::audioSourcesCount; ++i) goBeeps += sounds->VoiceAt(i).clip == "Go beep";
    EXPECT_EQ(goBeeps, 1) << "\"GO\" sounds once, when the countdown ends";
    EXPECT_FALSE(label->activeSelf());
    EXPECT_NE(Engine::GameObject::Find("dummyTransfor"), nullptr);

    // Two more seconds, to show that the end of the countdown is not raised again.
    Frames(60);
    EXPECT_EQ(ended, 1);
}

// A countdown started in the middle of a race uses the step length it is given: with 0.5 the texts
// appear 0, 0.5, 1 and 1.5 seconds after the start, and the label empties at 2. The end event is
// still raised once, but no game state change may be seen.
TEST_F(GameplayCameraControllerTest, RespawnCountdownStepsHalfASecondAndLeavesPlayingAsIs) {
    LoadRace();
    RunUntilPlaying();
    StateChanges changes;
    int ended = 0;
    rig->OnCountdownEnded.Subscribe([&] { ++ended; });

    float start = Time::time();
    // No frame runs between this call and the recording, so the first text has to be set by the
    // call itself for its time to equal start.
    rig->StartIntroCinematic(0.5f);
    auto shown = RecordCountdown();

    ASSERT_EQ(shown.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(shown[i].second - start, 0.5f * static_cast<float>(i), 1e-3f);
    EXPECT_NEAR(Time::time() - start, 2.0f, 1e-3f);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(changes.seen.empty());
    EXPECT_EQ(controller->CurrentGameState(), GameState::Playing);
}

// The far clip plane is 1.8 times the fog end with a ceiling of 380: 91.3 gives 164.34, while 300
// would give 540 and is cut to 380. Without a road setup the plane stays as the scene had it.
TEST_F(GameplayCameraControllerTest, FarClipComesFromTheRoadSetupsFogEnd) {
    struct Case {
        const char* name;
        float fogEnd;  // negative: no road setup selected
        float expected;
    };
    constexpr float kSceneValue = 555.0f;
    const Case cases[] = {
        {"no setup keeps the scene value", -1.0f, kSceneValue},
        {"1.8 x fog end", 91.3f, 164.34f},
        {"capped at 380", 300.0f, 380.0f},
        {"fog end 100", 100.0f, 180.0f},
    };
    for (const Case& c : cases) {
        // The cases share one test body, so the previous race and its registered scenes are
        // dropped before the next one is loaded. The road setup has to be selected before loading.
        Engine::Runtime::ResetForTests();
        Engine::SceneManager::ClearRegistry();
        StaticData::SetRoadSetup(c.fogEnd < 0.0f ? nullptr : std::make_shared<FogRoadSetup>(c.fogEnd));
        // An odd value is written into the scene's own camera, so that an untouched plane can be
        // told from a computed one.
        LoadRace([&](Engine::Scene& scene) {
            for (Engine::GameObject* root : scene.GetRootGameObjects())
                if (auto* camera = root->GetComponent<Engine::VirtualCamera>()) camera->lens.farClipPlane = kSceneValue;
        });
        Frames(1);
        EXPECT_NEAR(vcam->lens.farClipPlane, c.expected, 1e-3f) << c.name;
    }
}

TEST_F(GameplayCameraControllerTest, InitializationFollowsTheCarFromItsDefaultOffset) {
    LoadRace();
    // Set before the first frame because initialization copies the offset to the virtual camera
    // during that frame. The main camera is compared one frame later, once the follow has used it.
    car->DefaultCameraOffset = {0.0f, 2.0f, -5.0f};
    Frames(1);
    EXPECT_FALSE(rig->FirstPerson());
    EXPECT_EQ(vcam->follow.Get(), car->transform());
    EXPECT_EQ(vcam->body.followOffset, car->DefaultCameraOffset);
    Frames(1);
    Engine::Vector3 expected = car->transform()->position() + Engine::Vector3{0.0f, 2.0f, -5.0f};
    EXPECT_NEAR(Engine::Vector3::Distance(Engine::Camera::main()->transform()->position(), expected), 0.0f, 1e-3f);

    rig->ToggleCamera();
    EXPECT_TRUE(rig->FirstPerson());
    EXPECT_EQ(vcam->body.followOffset, car->FirstPersonOffset);
    // The rig's parent is the container, so the grandparent shows where the container hangs: under
    // the car body in first person, and at the scene root otherwise.
    EXPECT_EQ(rig->transform()->parent()->parent(), car->BodyModel());
    rig->ToggleCamera();
    EXPECT_EQ(rig->transform()->parent()->parent(), nullptr);
}

TEST_F(GameplayCameraControllerTest, ContainerStandsBehindTheCarsFrontPoint) {
    LoadRace();
    RunUntilPlaying();
    Frames(1);
    Engine::Transform* target = car->transform();
    Engine::Vector3 front = target->position() + target->forward() * car->Stats()->distanceToFrontWheels;
    float inertia = rig->CurrentInertia();
    // Inertia acts twice: it moves the container along world z and shortens its distance by a
    // third of the same amount. An inertia of 0.3 means 0.3 further along z and 0.1 less along
    // angleVector. The distance is right only while angleVector has length one, which is checked
    // below.
    Engine::Vector3 expected = Engine::Vector3{front.x, front.y, front.z + inertia} +
                               rig->angleVector * (rig->baseDistance - inertia / 3.0f);
    EXPECT_NEAR(rig->angleVector.Magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Engine::Vector3::Distance(rig->transform()->parent()->position(), expected), 0.0f, 1e-3f);
}

TEST_F(GameplayCameraControllerTest, SpeedEffectsAreFedOnlyWhileTheCarRaces) {
    LoadRace();
    // Marker values: they must survive the countdown, when the rig has to leave the effects alone.
    // Once the car races, both amounts become twice the size of EffectsAmount, whatever its sign.
    effects->SetShakeAmount(0.25f);
    effects->SetWarpAmount(0.25f);
    Frames(10);
    ASSERT_EQ(car->CarState(), CarState::Cinematic);
    EXPECT_EQ(effects->ShakeAmount(), 0.25f);
    EXPECT_EQ(effects->WarpAmount(), 0.25f);

    RunUntilPlaying();
    DriveFor(60);
    ASSERT_GT(car->CurrentSpeed(), 20.0f);
    float strength = std::fabs(2.0f * rig->EffectsAmount());
    EXPECT_GT(strength, 0.0f);
    EXPECT_FLOAT_EQ(effects->ShakeAmount(), strength);
    EXPECT_FLOAT_EQ(effects->WarpAmount(), strength);
}

TEST_F(GameplayCameraControllerTest, AfterACrashTheViewDriftsOnAndTheContainerStays) {
    LoadRace();
    RunUntilPlaying();
    DriveFor(60);
    float speedBefore = car->CurrentSpeed();
    ASSERT_GT(speedBefore, 20.0f);

    // The car is marked dead before the event is raised, and the event alone must release the
    // follow target, before another frame runs.
    car->SetIsDead(true);
    car->OnCrash.Raise();
    EXPECT_EQ(vcam->follow.Get(), nullptr);
    // One frame passes before the reference positions are read, so the drift below is measured
    // over exactly 15 frames of constant speed.
    Frames(1);
    float lastSpeed = rig->LastSpeed();
    EXPECT_LE(lastSpeed, 200.0f);
    EXPECT_GT(lastSpeed, 0.0f);
    Engine::Vector3 container = rig->transform()->parent()->position();
    Engine::Vector3 view = vcam->transform()->position();

    Frames(15);
    EXPECT_EQ(rig->LastSpeed(), lastSpeed);
    EXPECT_EQ(rig->transform()->parent()->position(), container);
    Engine::Vector3 drifted = vcam->transform()->position();
    // The view goes on along z at 0.7 of the last speed. At a last speed of 30, half a second
    // gives 30 x 0.7 x 0.5 = 10.5.
    EXPECT_NEAR(drifted.z - view.z, 15.0f * static_cast<float>(kFrame) * lastSpeed * 0.7f, 1e-2f);
    EXPECT_FLOAT_EQ(drifted.x, view.x);
    // The container's swing stays where the crash left it, on top of the drift.
    EXPECT_NEAR(Engine::Vector3::Distance(Engine::Camera::main()->transform()->position(), drifted + vcam->rigOffset),
                0.0f, 0.5f);
}

// What the player sees is the main camera: the container's inertia swing has to reach it.
TEST_F(GameplayCameraControllerTest, BrakingSwingsTheRenderedCameraTowardsTheCar) {
    LoadRace();
    RunUntilPlaying();
    DriveFor(60);
    // Negative while the camera is behind the car, so a swing towards the car makes it larger.
    auto gap = [&] { return Engine::Camera::main()->transform()->position().z - car->transform()->position().z; };
    car->Accelerate(false);
    // A second of coasting lets the pull of the acceleration fade, so the braking gap is compared
    // with a calm one.
    Frames(30);
    const float coasting = gap();
    car->SetBrakingPower(20.0f);
    car->Brake(true);
    Frames(8);
    const float braking = gap();
    EXPECT_GT(rig->CurrentInertia(), 0.3f);
    EXPECT_GT(braking - coasting, 0.3f) << "the camera swings forward while the car slows";
    Engine::Transform* container = rig->transform()->parent();
    Engine::Vector3 front = car->transform()->position() + car->transform()->forward() * car->Stats()->distanceToFrontWheels;
    // The offset handed to the virtual camera is the container's distance from its resting place,
    // which is the same formula with no inertia in it.
    EXPECT_NEAR(Engine::Vector3::Distance(vcam->rigOffset, container->position() - (front + rig->angleVector * rig->baseDistance)),
                0.0f, 1e-4f);
}

TEST_F(GameplayCameraControllerTest, PerfectShiftPushesTheRenderedCameraDownAndBack) {
    // The effects ignore upshifts with automatic gears. The 76 frames of this test also end before
    // the four second countdown does, so the car stands still throughout.
    UserData::SetAutoChangeGears(false);
    LoadRace();
    Frames(10);
    ASSERT_EQ(car->CarState(), CarState::Cinematic) << "a standing car: nothing else moves the view";
    const Engine::Vector3 before = Engine::Camera::main()->transform()->position();
    effects->OnGearUp(1, 0.5f, 0.5f);
    Frames(6);
    const Engine::Vector3 pushed = Engine::Camera::main()->transform()->position();
    EXPECT_LT(pushed.y - before.y, -0.1f);
    EXPECT_LT(pushed.z - before.z, -0.1f);
    Frames(60);
    EXPECT_NEAR(Engine::Vector3::Distance(Engine::Camera::main()->transform()->position(), before), 0.0f, 0.02f)
        << "the push wears off";
}

TEST_F(GameplayCameraControllerTest, RespawnTurnsTheVirtualCameraBackOnTheCar) {
    LoadRace();
    RunUntilPlaying();
    car->OnCrash.Raise();
    // Switched off by hand, so that the respawn has two things to restore: the enabled flag and
    // the follow target the crash cleared.
    vcam->SetEnabled(false);
    controller->OnCarRespawn.Raise();
    EXPECT_TRUE(vcam->enabled());
    EXPECT_EQ(vcam->follow.Get(), car->transform());
}

TEST_F(GameplayCameraControllerTest, DisabledRigNoLongerHearsTheCarOrTheController) {
    LoadRace();
    RunUntilPlaying();
    rig->SetEnabled(false);
    car->OnCrash.Raise();
    EXPECT_EQ(vcam->follow.Get(), car->transform());
    // Cleared by hand because the crash no longer does it; a respawn that was still heard would
    // set it again.
    vcam->follow = nullptr;
    controller->OnCarRespawn.Raise();
    EXPECT_EQ(vcam->follow.Get(), nullptr);
}

TEST_F(GameplayCameraControllerTest, MissingRaceControllerIsLoggedAndTheRaceGoesOn) {
    Engine::StorageTest::LogCapture log;
    // The scene holds the rig alone, so Initialize finds no race controller. The failure must end
    // up in the log and not leave the call.
    Engine::SceneManager::RegisterScene(0, "Bare", [](Engine::Scene& scene) { BuildRaceCameraRig(scene); });
    Engine::SceneManager::LoadScene(0);
    GameplayCameraController::Instance()->Initialize();
    ASSERT_FALSE(log.errors.empty());
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(log.errors.front().rfind("Camera init failed with error: ", 0), 0u) << log.errors.front();
    Frames(2);
}

}  // namespace
}  // namespace Korvane::CameraTest
