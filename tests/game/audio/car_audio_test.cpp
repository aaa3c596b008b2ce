/*
 * Sets a car's revs and throttle, runs a frame, then checks the engine sound both as settings on
 * its layer sources and as samples rendered by the mixer. The fixture provides a main camera near
 * the car and switches the sound on, and the layers appear once a frame has run. Layers are made
 * when the sound starts and dropped when it stops, so a test that changes clips or style switches
 * the sound off, runs a frame, makes the change and switches it on again. The mixer and the time
 * scale are static and outlast a test, so the fixture resets them.
 */
#include "game/audio/car_audio.h"

#include <set>

#include <gtest/gtest.h>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "game/content/sound_content.h"
#include "game/flow/gameplay_controller.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/game/game_test.h"
#include "tests/game/vehicle/car_test_support.h"

namespace Korvane {
namespace {

class CarAudioTest : public CarTest::CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        // What a player hears: a headless run keeps only the sounds' lengths.
        Testing::ActAsWindowed();
        // Without this, sound left in the shared mixer by an earlier test could reach the levels
        // measured here.
        Engine::AudioMixer::ResetForTests();
        const EngineClips& clips = EngineSoundClips(EngineCharacter::FourCylinder);
        curves->lowAccelClip = clips.lowAccel;
        curves->lowDecelClip = clips.lowDecel;
        curves->highAccelClip = clips.highAccel;
        curves->highDecelClip = clips.highDecel;
        Engine::GameObject* camera = Engine::GameObject::Create("Main Camera");
        camera->SetTag(std::string(Engine::Camera::kMainCameraTag));
        camera->AddComponent<Engine::Camera>();
        // About 6.3 m from the origin, well inside the 500 m roll-off beyond which no engine sound
        // starts.
        camera->transform()->SetPosition({0, 2, -6});
        cameraObject = camera;
        car = MakeCar();
        audio = car->GetComponent<CarAudio>();
        audio->SetSoundEnabled(true);
    }
    void TearDown() override {
        // A test may end with the game paused, and a time scale left at 0 would carry over into
        // the next test.
        Engine::Time::SetTimeScale(1.0f);
        CarFixture::TearDown();
    }

    // The frame at the end matters: the layers take up new revs and throttle only when a frame
    // runs, so checks come after this call.
    void Drive(float revs, bool throttle) {
        car->SetCurrentRevs(revs);
        car->Accelerate(throttle);
        Frames(1);
    }
    // Rendering moves the mixer on, so each call uses up that much sound. An exact 0 means that
    // nothing at all was playing.
    static float Heard(float seconds = 0.2f) { return Engine::AudioTest::Rms(Engine::AudioMixer::Render(seconds)); }

    Engine::GameObject* cameraObject = nullptr;
    CarController* car = nullptr;
    CarAudio* audio = nullptr;
};

// Revs choose between the low and high layers, the throttle between the accel and decel ones. At
// 0.1 with throttle only the low accel layer sounds, at the full 0.2; at 0.9 without throttle only
// the high decel layer does.
TEST_F(CarAudioTest, TheFourLayersCrossFadeWithRevsAndThrottle) {
    struct Case {
        float revs;
        bool throttle;
        float lowOn, lowOff, highOn, highOff;
    } cases[] = {
        {0.5f, true, 0.15f, 0.0f, 0.15f, 0.0f},  // 0.75 × 0.2 on both throttle-on layers
        {0.5f, false, 0.0f, 0.15f, 0.0f, 0.15f},
        {0.1f, true, 0.2f, 0.0f, 0.0f, 0.0f},
        {0.9f, false, 0.0f, 0.0f, 0.0f, 0.2f},
    };
    for (const Case& c : cases) {
        Drive(c.revs, c.throttle);
        // This has to stop the test on failure, because a layer that was not made is a null
        // pointer and the lines below dereference it.
        ASSERT_TRUE(audio->StartedSound());
        EXPECT_NEAR(audio->LowAccel()->volume, c.lowOn, 1e-5f) << c.revs << " " << c.throttle;
        EXPECT_NEAR(audio->LowDecel()->volume, c.lowOff, 1e-5f) << c.revs << " " << c.throttle;
        EXPECT_NEAR(audio->HighAccel()->volume, c.highOn, 1e-5f) << c.revs << " " << c.throttle;
        EXPECT_NEAR(audio->HighDecel()->volume, c.highOff, 1e-5f) << c.revs << " " << c.throttle;
    }
    Drive(0.5f, true);
    EXPECT_FLOAT_EQ(audio->LowAccel()->pitch, 2.0f * 0.8f);
    // At half revs the low layer plays at 1.6 and the high one at 0.4, a quarter of it.
    EXPECT_FLOAT_EQ(audio->HighAccel()->pitch, 2.0f * 0.25f * 0.8f);
    EXPECT_FLOAT_EQ(audio->HighAccel()->dopplerLevel, 1.0f);
    EXPECT_TRUE(audio->HighAccel()->loop);
    EXPECT_FLOAT_EQ(audio->HighAccel()->minDistance, 5.0f);
}

TEST_F(CarAudioTest, TheEnginesPitchFollowsTheRevsOfEveryCarClass) {
    // Firing frequency at idle; the top of the band is three times it. A cross-plane V8's uneven firings make
    // its half order the strongest periodicity once it revs, which is its burble.
    struct Case {
        EngineCharacter character;
        float idleFiring;
        bool halfOrderAllowed;
    } cases[] = {{EngineCharacter::FourCylinder, 50.0f, false},
                 {EngineCharacter::V8, 55.0f, true},
                 {EngineCharacter::HighRevving, 85.0f, false}};
    for (const Case& c : cases) {
        const EngineClips& clips = EngineSoundClips(c.character);
        // The old layers have to be gone before the clips change. The sound switched on below then
        // starts with the new set in the next Drive.
        audio->SetSoundEnabled(false);
        Frames(1);
        audio->lowAccelClip = clips.lowAccel;
        audio->lowDecelClip = clips.lowDecel;
        audio->highAccelClip = clips.highAccel;
        audio->highDecelClip = clips.highDecel;
        audio->SetSoundEnabled(true);
        float previous = 0.0f;
        for (float revs : {0.0f, 0.35f, 0.65f, 1.0f}) {
            Drive(revs, true);
            Engine::AudioMixer::Render(0.05f);  // past the fade-in
            // The search range holds each expected pitch: the lowest is the V8's half order at
            // idle, 27.5 Hz, and the highest is the high-revving engine's 85 × 3 = 255 Hz.
            const float heard = Engine::AudioTest::DominantFrequency(Engine::AudioTest::Left(Engine::AudioMixer::Render(0.3f)), 15, 400);
            // For the four-cylinder engine this gives 50 Hz at idle, 85 Hz at 0.35 and 150 Hz at
            // full revs.
            const float firing = c.idleFiring * (1.0f + 2.0f * revs);
            const float order = heard / firing;
            const bool onFiring = std::fabs(order - 1.0f) < 0.05f;
            // The margin is 5 % of the expected pitch here too, since 0.025 is 5 % of 0.5.
            const bool onHalf = c.halfOrderAllowed && std::fabs(order - 0.5f) < 0.025f;
            EXPECT_TRUE(onFiring || onHalf) << static_cast<int>(c.character) << " revs " << revs << ": heard " << heard
                                            << " Hz, firing " << firing << " Hz";
            // A V8 may drop in pitch as it revs up when its half order takes over: 55 Hz at idle,
            // then 0.5 × 93.5 = 46.75 Hz at 0.35. A rising pitch is therefore asked only of the
            // others.
            if (!c.halfOrderAllowed) {
                EXPECT_GT(heard, previous) << static_cast<int>(c.character) << " revs " << revs;
            }
            previous = heard;
        }
    }
}

TEST_F(CarAudioTest, TheRevLimiterStuttersAtTheTopOfTheBandUnderThrottle) {
    // Each set keeps the distinct volumes in rising order, so its size counts the levels heard and
    // its ends are the quietest and the loudest.
    std::set<float> atTheLimit, belowIt;
    for (int i = 0; i < 25; ++i) {
        Drive(1.0f, true);
        atTheLimit.insert(audio->HighAccel()->volume);
    }
    EXPECT_EQ(atTheLimit.size(), 2u) << "full and cut";
    EXPECT_FLOAT_EQ(*atTheLimit.rbegin(), 0.2f);
    // The cut level is 0.06, so the limiter lowers the layer without silencing it.
    EXPECT_FLOAT_EQ(*atTheLimit.begin(), 0.2f * 0.3f);
    for (int i = 0; i < 25; ++i) {
        Drive(0.9f, true);
        belowIt.insert(audio->HighAccel()->volume);
    }
    EXPECT_EQ(belowIt.size(), 1u) << "below the limiter the sound is steady";
}

TEST_F(CarAudioTest, SilentWhileCrashedOrPausedAndBackWhenRacingGoesOn) {
    Drive(0.4f, true);
    ASSERT_TRUE(audio->StartedSound());
    EXPECT_GT(Heard(), 0.01f);

    car->SetIsDead(true);
    Frames(1);
    EXPECT_FALSE(audio->StartedSound());
    // A crash removes the sources from the car instead of muting them, so a layer pointer taken
    // before it must not be used afterwards.
    EXPECT_TRUE(car->gameObject()->GetComponents<Engine::AudioSource>().empty());
    EXPECT_EQ(Heard(), 0.0f);
    car->SetIsDead(false);
    Drive(0.4f, true);
    EXPECT_TRUE(audio->StartedSound());
    EXPECT_GT(Heard(), 0.01f);

    // One frame at time scale 0 is enough to stop the sound, although no game time passes in it.
    Engine::Time::SetTimeScale(0.0f);
    Frames(1);
    EXPECT_FALSE(audio->StartedSound());
    EXPECT_EQ(Heard(), 0.0f);
    Engine::Time::SetTimeScale(1.0f);
    Drive(0.4f, true);
    EXPECT_TRUE(audio->StartedSound());
    EXPECT_GT(Heard(), 0.01f);
}

TEST_F(CarAudioTest, StopsWhenSwitchedOffFarFromTheCameraOrAtTheRaceEnd) {
    Drive(0.4f, true);
    ASSERT_TRUE(audio->StartedSound());
    audio->SetSoundEnabled(false);
    Frames(1);
    EXPECT_FALSE(audio->StartedSound());

    audio->SetSoundEnabled(true);
    cameraObject->transform()->SetPosition({0, 0, 600});
    Frames(1);
    EXPECT_FALSE(audio->StartedSound()) << "beyond the 500 m roll-off nothing starts";
    // The sound stayed switched on throughout, so its return here shows that distance alone had
    // held it back.
    cameraObject->transform()->SetPosition({0, 2, -6});
    Frames(1);
    ASSERT_TRUE(audio->StartedSound());

    // No frame runs before the check, so the sound has to stop inside the event's handler.
    GameplayController::OnGameStateChanged.Raise(GameState::GameOver);
    EXPECT_FALSE(audio->StartedSound());
}

TEST_F(CarAudioTest, SimpleStyleDrivesOnlyTheHighThrottleLayer) {
    audio->SetSoundEnabled(false);
    Frames(1);
    audio->engineSoundStyle = EngineAudioOptions::Simple;
    audio->useDoppler = false;
    audio->SetSoundEnabled(true);
    // The throttle is off on purpose: the simple style plays the high accel clip at the full 0.2
    // regardless, where the four-layer style would use the decel layers.
    Drive(0.5f, false);
    EXPECT_EQ(audio->LowAccel(), nullptr);
    EXPECT_EQ(audio->LowDecel(), nullptr);
    EXPECT_EQ(audio->HighDecel(), nullptr);
    ASSERT_NE(audio->HighAccel(), nullptr);
    EXPECT_FLOAT_EQ(audio->HighAccel()->volume, 0.2f);
    EXPECT_FLOAT_EQ(audio->HighAccel()->pitch, 2.0f * 0.8f * 0.25f);
    EXPECT_FLOAT_EQ(audio->HighAccel()->dopplerLevel, 0.0f);
}

TEST_F(CarAudioTest, AMissingLayerLeavesTheFourChannelSoundUntouched) {
    audio->SetSoundEnabled(false);
    Frames(1);
    audio->lowDecelClip = nullptr;
    audio->SetSoundEnabled(true);
    Drive(0.5f, true);
    ASSERT_TRUE(audio->StartedSound());
    EXPECT_EQ(audio->LowDecel(), nullptr);
    // The other layers are made but their volumes stay at 0; with all four clips present these two
    // would be at 0.15.
    EXPECT_FLOAT_EQ(audio->LowAccel()->volume, 0.0f);
    EXPECT_FLOAT_EQ(audio->HighAccel()->volume, 0.0f);
}

}  // namespace
}  // namespace Korvane
