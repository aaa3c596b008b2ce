// Car states and their entry actions, the start judgement, contacts and crashes, the respawn blink,
// the reset for a replay and the 0-100 message.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/format.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "game/cameras/gameplay_camera_controller.h"
#include "game/cameras/screen_camera_effects.h"
#include "game/hud/gameplay_interface.h"
#include "game/hud/info_labels_controller.h"
#include "game/hud/notifications_controller.h"
#include "game/audio/sound_effects.h"
#include "tests/game/vehicle/car_test_support.h"
#include "game/shared/static_data.h"

namespace Korvane::CarTest {
namespace {

// Drives a car through its states, contacts and resets, then reads the outcome from the car and
// from the objects that react to it. The fixture creates the labels, screen effects, sounds and
// notifications before a test makes its car, so they are there when the car acts. A typical test
// goes from Preview to Cinematic, runs a frame, enters Racing and waits out the start boost,
// because the boost overrides the pedals. Time moves in fixed frames of 0.02 s, apart from the
// frame-rate test, which steps the runtime itself.
class CarStatesTest : public CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        labels = Engine::GameObject::Create("Info Labels")->AddComponent<InfoLabelsController>();
        effects = Engine::GameObject::Create("Screen Effects")->AddComponent<ScreenCameraEffects>();
        sounds = Engine::GameObject::Create("Sound Effects")->AddComponent<SoundEffects>();
        notifications = Engine::GameObject::Create("Notifications")->AddComponent<NotificationsController>();
    }

    static bool AnyWheelSkidding(const CarController* car) {
        // Empty wheel slots are skipped before Skidding is called, and a car with no wheels counts
        // as not skidding.
        return std::any_of(car->wheels.begin(), car->wheels.end(), [](const auto& w) { return w && w->Skidding(); });
    }

    InfoLabelsController* labels = nullptr;
    ScreenCameraEffects* effects = nullptr;
    SoundEffects* sounds = nullptr;
    NotificationsController* notifications = nullptr;
};

TEST_F(CarStatesTest, EachStateHasItsBodySoundAndWheels) {
    CarController* car = MakeCar();
    auto* audio = car->GetComponent<CarAudio>();
    // MakeCar changes no state, so these checks describe a car as it wakes: no body, no sound and
    // the garage wheels.
    EXPECT_EQ(car->CarState(), CarState::Preview);
    EXPECT_FALSE(car->PhysicsBody());
    EXPECT_FALSE(audio->SoundEnabled());
    EXPECT_TRUE(car->Appearance().highDetailWheels);
    EXPECT_FALSE(car->Appearance().lowDetailWheels);

    car->SetCarState(CarState::Cinematic);
    ASSERT_TRUE(car->PhysicsBody());
    EXPECT_FALSE(car->PhysicsBody()->useGravity());
    EXPECT_EQ(static_cast<int>(car->PhysicsBody()->constraints()), 116);
    EXPECT_EQ(car->PhysicsBody()->collisionDetectionMode(), Engine::CollisionDetectionMode::Continuous);
    EXPECT_TRUE(audio->SoundEnabled());
    EXPECT_EQ(car->SpeedometerType(), SpeedometerType::EngineTorque);
    EXPECT_TRUE(car->Appearance().highDetailWheels) << "the start line keeps the garage wheels";

    car->SetCarState(CarState::Racing);
    EXPECT_TRUE(car->PhysicsBody());
    EXPECT_EQ(car->SpeedometerType(), SpeedometerType::Speed);
    EXPECT_FALSE(car->Appearance().highDetailWheels);
    EXPECT_TRUE(car->Appearance().lowDetailWheels);

    car->SetCarState(CarState::Crashed);
    EXPECT_FALSE(car->PhysicsBody());
    EXPECT_FALSE(audio->SoundEnabled());
    // PhysicsBody is already empty when the state changes, but the component itself goes away
    // later, so the lookup has to wait a frame.
    Frames(1);
    EXPECT_FALSE(car->GetComponent<Engine::Rigidbody>()) << "removing the body destroys it";
}

TEST_F(CarStatesTest, StartLineRevsMoveTheEngineButNotTheCar) {
    CarController* car = MakeCar();
    car->SetCarState(CarState::Cinematic);
    car->Accelerate(true);
    Seconds(0.5);
    // 0.52 is a value the start cases below treat as too high for a perfect start, so half a
    // second on the pedal is enough to overshoot.
    EXPECT_GT(car->CurrentRevs(), 0.52f);
    // Exact comparison with zero is meant: the revs may rise, but the car must not creep at all
    // before the race lets it go.
    EXPECT_EQ(car->CurrentSpeed(), 0.0f);
    EXPECT_EQ(car->transform()->position(), Engine::Vector3::zero());
}

// The revs at the start and what should follow. A start that is not perfect need not skid: 0.4 and
// 0.52 miss without smoke, 0.6 misses with it.
struct StartCase {
    float revs;
    bool perfect;
    bool skids;
};

class StartJudgementTest : public CarStatesTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartJudgementTest, RevsAtTheMomentOfTheStart) {
    const StartCase& c = GetParam();
    CarController* car = MakeCar();
    car->SetCarState(CarState::Cinematic);
    Frames(1);
    // No frame may run between this line and the state change, or the engine could move the revs
    // and the judgement would see another value.
    car->SetCurrentRevs(c.revs);
    car->SetCarState(CarState::Racing);

    const auto& shown = labels->History();
    const bool message = std::find(shown.begin(), shown.end(), "Perfect start!") != shown.end();
    EXPECT_EQ(message, c.perfect);
    if (c.perfect) {
        // Stops the test here if the list is empty, since back() on an empty list is undefined.
        ASSERT_FALSE(labels->Labels().empty());
        EXPECT_EQ(labels->Labels().back().position, Engine::Vector3(-0.35f, 0.0f, 0.0f));
    }
    // The shake is the exact opposite of the message, so revs that are too low shake the screen
    // just as revs that are too high do.
    EXPECT_EQ(effects->IsShakingInProcess(), !c.perfect);
    // The boost drives the physics steps: full throttle for a perfect start, 0.3 otherwise, pedal or not.
    EXPECT_TRUE(car->IsSpeedBoostRunning());
    Frames(1);
    // With acceleration 15 and steps of 0.02 s the expected values are 0.3 at full throttle and
    // 0.09 otherwise. The tolerance of 0.01 is far smaller than that gap.
    EXPECT_NEAR(car->AccelerationStep(), 15.0f * 0.02f * (c.perfect ? 1.0f : 0.3f), 1e-2f);
    // The race wheels come up with the start, and smoke from their first frame on.
    EXPECT_EQ(AnyWheelSkidding(car), c.skids);

    // With the frame above this makes 76 frames, or 1.52 s: past the one-second boost but still
    // inside the 1.7 s skid. Ten more frames reach 1.72 s, when the smoke must be gone.
    Seconds(1.5);
    EXPECT_EQ(AnyWheelSkidding(car), c.skids) << "a bad start skids for 1.7 s";
    EXPECT_FALSE(car->IsSpeedBoostRunning()) << "the boost lasts one second";
    Seconds(0.2);
    EXPECT_FALSE(AnyWheelSkidding(car));
}

// The perfect value 0.45 has a miss on either side. Skidding must begin somewhere above 0.52 and
// no later than 0.6.
INSTANTIATE_TEST_SUITE_P(Revs, StartJudgementTest,
                         ::testing::Values(StartCase{0.4f, false, false}, StartCase{0.45f, true, false},
                                           StartCase{0.52f, false, false}, StartCase{0.6f, false, true}));

// The same perfect start at 20, 30 and 60 frames per second: one second of boost is the same push.
TEST_F(CarStatesTest, StartBoostGivesTheSameSpeedAtEveryFrameRate) {
    std::vector<float> speeds;
    for (double fps : {20.0, 30.0, 60.0}) {
        // Gives each frame rate a fresh runtime. The first TearDown closes the SetUp that gtest
        // ran, and gtest's own TearDown closes the last SetUp here, so the pairs stay balanced.
        TearDown();
        SetUp();
        CarController* car = MakeCar();
        car->SetCarState(CarState::Cinematic);
        Frames(1);
        car->SetCurrentRevs(0.45f);
        car->SetCarState(CarState::Racing);
        // Covers 1.2 s at each rate: 24, 36 and 72 frames. Frames() cannot be used because its
        // step is fixed at 1/50 s.
        for (int i = 0; i < static_cast<int>(1.2 * fps); ++i) Engine::Runtime::Step(1.0 / fps);
        ASSERT_FALSE(car->IsSpeedBoostRunning()) << fps;
        speeds.push_back(car->CurrentSpeed());
    }
    // 50 steps of full throttle at 15 m/s per second, less the drag: about 54 km/h with the plain curves.
    EXPECT_GT(speeds[0], 40.0f);
    EXPECT_NEAR(speeds[1], speeds[0], 0.01f);
    EXPECT_NEAR(speeds[2], speeds[0], 0.01f);
}

// One contact and its expected outcome. The volume is read only when a sound is named.
struct CrashCase {
    float impulse;
    bool disableDeath;
    const char* sound;  // "" for none
    float volume;
    bool crashes;
};

class CrashTest : public CarStatesTest, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(CrashTest, ContactImpulseDecides) {
    const CrashCase& c = GetParam();
    // The switch is static, so it is written for the false cases too and does not depend on what
    // an earlier case left there.
    StaticData::disableDeath = c.disableDeath;
    CarController* car = MakeCar();
    StartRacing(car);
    PastStartBoost();
    int collisions = 0, crashes = 0;
    car->OnCollision.Subscribe([&](const Engine::Collision&) { ++collisions; });
    car->OnCrash.Subscribe([&] { ++crashes; });

    Engine::Collision contact;
    // The case's positive number reaches the car as a negative z component, so the judgement has
    // to go by the size of the impulse and not its sign.
    contact.impulse = {0.0f, 0.0f, -c.impulse};
    car->OnCollisionEnter(contact);
    EXPECT_EQ(collisions, 1);
    EXPECT_EQ(crashes, 0) << "the judgement waits one frame";
    Frames(1);

    EXPECT_EQ(crashes, c.crashes ? 1 : 0);
    EXPECT_EQ(car->IsDead(), c.crashes);
    EXPECT_EQ(car->IsAllowToControll(), !c.crashes);
    if (c.crashes) {
        EXPECT_EQ(car->PhysicsBody()->velocity(), Engine::Vector3::zero());
    }
    // Tests the first character: for "" that is the terminator, which selects the branch where no
    // voice may have played.
    if (*c.sound) {
        ASSERT_GE(sounds->LastVoice(), 0);
        EXPECT_EQ(sounds->VoiceAt(sounds->LastVoice()).clip, c.sound);
        EXPECT_FLOAT_EQ(sounds->VoiceAt(sounds->LastVoice()).volume, c.volume);
        EXPECT_FALSE(sounds->VoiceAt(sounds->LastVoice()).randomPitch);
    } else {
        EXPECT_EQ(sounds->LastVoice(), -1);
    }
}

// 0.74 and 0.75 sit on either side of the crash limit; both use the small sound, louder once it is
// a crash. At 1.0 the large sound takes over. With death disabled even 5.0 neither crashes nor
// makes a sound.
INSTANTIATE_TEST_SUITE_P(Thresholds, CrashTest,
                         ::testing::Values(CrashCase{0.74f, false, "Small crash sound", 0.3f, false},
                                           CrashCase{0.75f, false, "Small crash sound", 0.5f, true},
                                           CrashCase{1.0f, false, "large crash sound", 0.5f, true},
                                           CrashCase{5.0f, true, "", 0.0f, false}));

TEST_F(CarStatesTest, DrivingIntoAWallCrashesTheCar) {
    Engine::GameObject* wall = Engine::GameObject::Create("Wall");
    wall->AddComponent<Engine::BoxCollider>()->SetSize({10.0f, 3.0f, 1.0f});
    wall->transform()->SetPosition({0.0f, 0.5f, 30.0f});
    CarController* car = MakeCar();
    // MakeCar adds no collider, so the car needs this box to touch the wall. Here the physics must
    // produce the contact that other tests build by hand.
    car->gameObject()->AddComponent<Engine::BoxCollider>()->SetSize({1.8f, 1.2f, 4.0f});
    int collisions = 0, crashes = 0;
    car->OnCollision.Subscribe([&](const Engine::Collision&) { ++collisions; });
    car->OnCrash.Subscribe([&] { ++crashes; });
    StartRacing(car);
    car->Accelerate(true);
    // Stops at the first crash, or after 500 frames (10 s), so a car that misses the wall fails on
    // the counts below instead of looping forever.
    for (int i = 0; i < 500 && crashes == 0; ++i) Frames(1);
    EXPECT_GE(collisions, 1);
    EXPECT_EQ(crashes, 1);
    EXPECT_TRUE(car->IsDead());
    // The wall stands at z = 30, so a car beyond that point would have passed through it.
    EXPECT_LT(car->transform()->position().z, 30.0f);
}

TEST_F(CarStatesTest, RespawnBlinkLocksTheControlsForOnePointEightSecondsOfRealTime) {
    CarController* car = MakeCar();
    StartRacing(car);
    PastStartBoost();
    // Turns the car first, so that the straightening done by Blink is a visible change.
    car->transform()->SetRotation(Engine::Quaternion::Euler(0.0f, 20.0f, 0.0f));
    Engine::Time::SetTimeScale(0.0f);  // the respawn blink ignores a frozen race

    car->Blink();
    EXPECT_EQ(car->transform()->rotation(), Engine::Quaternion::identity());
    EXPECT_EQ(car->CurrentYAngle(), 0.0f);
    EXPECT_FALSE(car->IsAllowToControll());
    // 8.333334 m/s is 30 km/h. It lies along z because the car has just been turned back to face
    // straight ahead.
    EXPECT_NEAR(car->PhysicsBody()->velocity().z, 8.333334f, 1e-5f);
    car->Accelerate(true);
    EXPECT_EQ(car->AccelInput(), 0.0f) << "the pedal is dead while blinking";

    // 1.7 s and then 1.9 s bracket the 1.8 s lock. Game time stands still here, so a blink counted
    // in game time would keep the controls locked and fail the last check.
    Seconds(1.7);
    EXPECT_FALSE(car->IsAllowToControll());
    Seconds(0.2);
    EXPECT_TRUE(car->IsAllowToControll());
}

TEST_F(CarStatesTest, ResetForAReplayClearsTheRun) {
    // Automatic gears let the run climb out of first gear, which the check before the reset relies
    // on.
    UserData::SetAutoChangeGears(true);
    CarController* car = MakeCar();
    StartRacing(car);
    car->Accelerate(true);
    car->Steer(1.0f);
    Seconds(3.0);
    car->SetIsDead(true);
    // Makes sure the run left a gear to clear; otherwise the zero expected after the reset would
    // prove nothing.
    ASSERT_GT(car->CurrentGear(), 0);

    car->ResetCar();
    EXPECT_FALSE(car->IsDead());
    EXPECT_EQ(car->transform()->position(), Engine::Vector3::zero());
    EXPECT_EQ(car->transform()->rotation(), Engine::Quaternion::identity());
    EXPECT_EQ(car->PhysicsBody()->velocity(), Engine::Vector3::zero());
    EXPECT_EQ(car->CurrentGear(), 0);
    EXPECT_EQ(car->CurrentRevs(), 0.0f);
    EXPECT_EQ(car->CurrentSpeed(), 0.0f);
    EXPECT_EQ(car->AccelInput(), 0.0f);
    EXPECT_EQ(car->CurrentYAngle(), 0.0f);
    EXPECT_EQ(car->CurrentTilt(), Engine::Vector3::zero());
    // -1 marks that no 0-100 run is being timed, so a replay does not inherit a start time from
    // the run before.
    EXPECT_EQ(car->ZeroToSixtyStart(), -1.0f);
    EXPECT_TRUE(car->IsAllowToControll());
    EXPECT_TRUE(car->GetComponent<CarAudio>()->SoundEnabled());
}

TEST_F(CarStatesTest, ZeroToHundredIsTimedFromTheFirstStepThatMovesTheCar) {
    UserData::SetAutoChangeGears(true);
    CarController* car = MakeCar({.acceleration = 40.0f});
    StartRacing(car);
    PastStartBoost();
    // The boost has already moved the car, so it is brought back to rest to make the next press
    // the beginning of a new run.
    SetSpeed(car, 0.0f);
    Frames(3);
    car->Accelerate(true);
    // Read before the frame runs, because the run is timed from the start of the first moving step
    // and not from its end.
    const float pressed = Engine::Time::time();
    Frames(1);
    // From the start of the step that set the car rolling again.
    EXPECT_FLOAT_EQ(car->ZeroToSixtyStart(), pressed);
    // Starts at 1 for the frame already run above. If 100 is reached after 40 frames in total, the
    // expected time is 40 * 0.02 = 0.8 s.
    int steps = 1;
    for (; steps < 1000 && car->LastZeroTo100Seconds() < 0.0f; ++steps) Frames(1);
    EXPECT_NEAR(car->LastZeroTo100Seconds(), static_cast<float>(steps) * 0.02f, 1e-4f);

    // The loop can also end on its step limit, so a finished run is required before the message is
    // checked.
    ASSERT_GT(car->LastZeroTo100Seconds(), 0.0f);
    EXPECT_EQ(car->ZeroToSixtyStart(), -1.0f);
    ASSERT_EQ(notifications->Notifications().size(), 1u);
    EXPECT_EQ(notifications->Notifications()[0].message,
              "Zero to 100 in <color=#00FFFF>" + Engine::Format(car->LastZeroTo100Seconds(), "0.0") + "</color> seconds!");
    Seconds(1.0);
    EXPECT_EQ(notifications->Notifications().size(), 1u) << "shown once per run";
}

// The car announces its moments; the race interface, the race camera and the car's sound act on them.
TEST_F(CarStatesTest, TheCarsMomentsReachTheInterfaceTheCameraAndTheSound) {
    UserData::SetAutoChangeGears(false);
    auto* hud = Engine::GameObject::Create("Interface")->AddComponent<GameplayInterface>();
    Engine::GameObject* canvas = Engine::GameObject::Create("Canvas");
    // Starts hidden, so that the check after Cinematic shows the car's announcement switching it
    // on.
    canvas->SetActive(false);
    hud->worldSpaceCanvas = canvas->transform();
    Engine::GameObject* camera = Engine::GameObject::Create("Camera");
    camera->AddComponent<GameplayCameraController>();
    CarController* car = MakeCar();
    Frames(1);

    car->SetCarState(CarState::Cinematic);
    EXPECT_TRUE(canvas->activeSelf()) << "the name tag shows from the start line";
    car->SetCarState(CarState::Racing);
    PastStartBoost();
    car->ShiftGearTo(1);
    ASSERT_GE(sounds->LastVoice(), 0);
    EXPECT_EQ(sounds->VoiceAt(sounds->LastVoice()).clip, "Gear Changing");

    // These references turn false once their object is destroyed. The raw pointers would be left
    // dangling and could not be tested.
    Engine::Ref<Engine::GameObject> canvasRef(canvas), cameraRef(camera);
    car->ResetCar();
    Frames(1);
    EXPECT_FALSE(canvasRef) << "a reset car drops its name tag";
    EXPECT_FALSE(cameraRef) << "and leaves the race camera behind";
}

// Revving through the countdown, as every perfect start does: the run starts when the race lets the car go.
TEST_F(CarStatesTest, ZeroToHundredIgnoresTheRevvingAtTheStartLine) {
    UserData::SetAutoChangeGears(true);
    CarController* car = MakeCar({.acceleration = 40.0f});
    car->SetCarState(CarState::Cinematic);
    car->Accelerate(true);
    Seconds(3.0);
    car->SetCarState(CarState::Racing);
    // Taken before another frame runs, so it is the moment of release. Timing from the first press
    // would give a result about 3 s longer and fail the comparison at the end.
    const float released = Engine::Time::time();
    for (int i = 0; i < 1000 && car->LastZeroTo100Seconds() < 0.0f; ++i) Frames(1);
    ASSERT_GT(car->LastZeroTo100Seconds(), 0.0f);
    EXPECT_NEAR(car->LastZeroTo100Seconds(), Engine::Time::time() - released, 1e-4f);
}

TEST_F(CarStatesTest, WithoutControlTheCarHasNoThrottle) {
    struct Case {
        const char* name;
        bool boosting;
    };
    for (const Case c : {Case{"pedal held into a crash", false}, Case{"crash during the start boost", true}}) {
        TearDown();
        SetUp();
        CarController* car = MakeCar();
        StartRacing(car);
        // The boosting case skips this wait, so the crash comes a few frames into the one-second
        // boost and has to cut it off.
        if (!c.boosting) PastStartBoost();
        car->Accelerate(true);
        Frames(2);
        Engine::Collision contact;
        contact.impulse = {0.0f, 0.0f, -5.0f};
        car->OnCollisionEnter(contact);
        Frames(1);
        ASSERT_TRUE(car->IsDead()) << c.name;
        float previous = car->CurrentSpeed();
        // Two seconds in which the speed may hold or fall but not rise. The pedal is still held,
        // so leftover throttle or boost would show up as an increase.
        for (int i = 0; i < 100; ++i) {
            Frames(1);
            EXPECT_LE(car->CurrentSpeed(), previous) << c.name << " step " << i;
            previous = car->CurrentSpeed();
        }
        EXPECT_EQ(car->CurrentSpeed(), 0.0f) << c.name;

        // The respawn blink: 30 km/h, then drag and brake only until control comes back.
        car->SetIsDead(false);
        car->Blink();
        previous = car->CurrentSpeed();
        // 80 frames are 1.6 s, inside the 1.8 s lock. The 0.3 s after the loop carries the car
        // past its end.
        for (int i = 0; i < 80; ++i) {
            Frames(1);
            EXPECT_LE(car->CurrentSpeed(), previous) << c.name << " blink step " << i;
            previous = car->CurrentSpeed();
        }
        Seconds(0.3);
        ASSERT_TRUE(car->IsAllowToControll());
        // The pedal is pressed again because the crash and the blink have cut the throttle, and a
        // press made during the blink is ignored.
        car->Accelerate(true);
        Seconds(0.5);
        EXPECT_GT(car->CurrentSpeed(), previous) << c.name << ": the pedal works again";
    }
}

TEST_F(CarStatesTest, AWreckOrABlinkingCarIsNotWreckedAgain) {
    CarController* car = MakeCar();
    StartRacing(car);
    PastStartBoost();
    int crashes = 0;
    car->OnCrash.Subscribe([&] { ++crashes; });
    Engine::Collision contact;
    contact.impulse = {0.0f, 0.0f, -5.0f};
    car->OnCollisionEnter(contact);
    Frames(1);
    // The same impulse that wrecked the car a frame ago, so the count can stay at 1 only because
    // the car is already dead.
    car->OnCollisionEnter(contact);
    Frames(1);
    EXPECT_EQ(crashes, 1) << "hit again while wrecked";

    car->SetIsDead(false);
    car->Blink();
    car->OnCollisionEnter(contact);
    Frames(1);
    EXPECT_EQ(crashes, 1) << "hit while blinking";
    EXPECT_FALSE(car->IsDead());

    // Two seconds outlast the 1.8 s blink, which shows that the protection ends with it.
    Seconds(2.0);
    car->OnCollisionEnter(contact);
    Frames(1);
    EXPECT_EQ(crashes, 2) << "after the blink a hard contact wrecks the car again";
}

TEST_F(CarStatesTest, GameOverFromTheCarSilencesIt) {
    CarController* car = MakeCar();
    StartRacing(car);
    // Braking at the start gives the car a reason to skid, so the checks below also cover skids
    // that the end of the game has to stop.
    car->Brake(true);
    car->GameOver();
    EXPECT_FALSE(car->GetComponent<CarAudio>()->SoundEnabled());
    EXPECT_FALSE(car->IsPlayingRotationSkid());
    EXPECT_FALSE(AnyWheelSkidding(car));
}

}  // namespace
}  // namespace Korvane::CarTest
