/*
 * Checks the screen effects frame by frame: field of view, noise gains, the upshift kick and push,
 * and the timed shake. Most tests use a small scene with a car and a virtual camera, where amounts
 * are set by hand and the results are read from the camera after a counted number of frames. A
 * dead car or a running timed shake holds the other effects still. The last two tests load a race
 * to check that upshifts arrive through the car's event.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/cameras/camera_test_support.h"

namespace Korvane::CameraTest {
namespace {

using Engine::Vector3;

// The effects on a virtual camera next to a car, without a race around them; curves that are easy to
// read back (the shake curve is the identity up to 2, so the timed shake reads 1.7).
class ScreenCameraEffectsTest : public RaceCameraFixture {
protected:
    // The length of one frame, for results that are worked out step by step.
    static constexpr float kDt = static_cast<float>(kFrame);

    void SetUp() override {
        RaceCameraFixture::SetUp();
        Engine::SceneManager::ClearRegistry();
        // The builder runs inside LoadScene and fills the fixture's pointers, so they can be used
        // only after that call.
        Engine::SceneManager::RegisterScene(0, "Effects", [this](Engine::Scene& scene) {
            Engine::GameObject* carObject = Engine::GameObject::Create("Car", &scene);
            carObject->AddComponent<CarStats>();
            car = carObject->AddComponent<CarController>();
            Engine::GameObject* camera = Engine::GameObject::Create("Vcam", &scene);
            vcam = camera->AddComponent<Engine::VirtualCamera>();
            vcam->lens.fieldOfView = 60.0f;
            vcam->body.followOffset = {0.0f, 2.0f, -5.0f};
            source = camera->AddComponent<Engine::ImpulseSource>();
            effects = camera->AddComponent<ScreenCameraEffects>();
            // Runs on to 2 because the timed shake reads it at 1.7, beyond the 1 that ordinary
            // amounts are limited to.
            effects->shakeAmplitudeCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 2.0f);
            effects->warpCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
            effects->impulseSource = source;
        });
        Engine::SceneManager::LoadScene(0);
        // No rig is here to do this. It comes after the lens is set up, because the base field of
        // view is taken from the lens at this point.
        effects->Initialize(car->transform());
    }

    struct Snapshot {
        float fov, amplitude, frequency, boost, pushDown, pushBack;
        Vector3 local, push;
        // Compares the floats exactly, so a frozen effect may not move by even a rounding error.
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot Take() const {
        return {vcam->lens.fieldOfView,          vcam->noise.amplitudeGain,     vcam->noise.frequencyGain,
                effects->WarpBoostAmount(),      effects->PushDownEffectAmount(), effects->PushBackEffectAmount(),
                vcam->transform()->localPosition(), vcam->effectOffset};
    }

    Engine::ImpulseSource* source = nullptr;
};

TEST_F(ScreenCameraEffectsTest, InitializationTakesTheLensAndFollowsTheCar) {
    EXPECT_FLOAT_EQ(effects->BaseFOV(), 60.0f);
    EXPECT_EQ(vcam->follow.Get(), car->transform());
    EXPECT_EQ(vcam->lookAt.Get(), nullptr);
    EXPECT_EQ(ScreenCameraEffects::Instance(), effects);
}

TEST_F(ScreenCameraEffectsTest, WarpWidensTheLensExponentiallyTowardsSpeedFieldOfView) {
    effects->SetWarpAmount(0.5f);
    Frames(1);
    // Full strength widens the view by 20, so an amount of 0.5 aims at 10 more than the base.
    EXPECT_FLOAT_EQ(effects->TargetWarp(), 10.0f);
    EXPECT_NEAR(vcam->lens.fieldOfView, 60.0f + 10.0f * kDt, 1e-4f);
    Frames(30);  // one second at rate 1: about 1/e of the gap left
    // A frame closes a thirtieth of the remaining gap. After 31 frames 10 x (29/30)^31, about 3.5,
    // is left, which puts the view near 66.5.
    EXPECT_NEAR(70.0f - vcam->lens.fieldOfView, 10.0f * std::pow(1.0f - kDt, 31.0f), 1e-3f);
    effects->SetWarpAmount(7.0f);  // clamped to full strength
    Frames(1);
    EXPECT_FLOAT_EQ(effects->TargetWarp(), 20.0f);
}

TEST_F(ScreenCameraEffectsTest, NegativeAmountsSwitchTheEffectsOff) {
    effects->SetWarpAmount(1.0f);
    effects->SetShakeAmount(1.0f);
    Frames(20);
    ASSERT_GT(vcam->lens.fieldOfView, 61.0f);
    ASSERT_GT(vcam->noise.amplitudeGain, 0.0f);
    // A negative amount is a switch and not a small value: the next frame has the exact base
    // values, without easing back.
    effects->SetWarpAmount(-0.1f);
    effects->SetShakeAmount(-0.1f);
    Frames(1);
    EXPECT_EQ(vcam->lens.fieldOfView, 60.0f);
    EXPECT_EQ(vcam->noise.amplitudeGain, 0.0f);
    EXPECT_EQ(vcam->noise.frequencyGain, 0.0f);
}

TEST_F(ScreenCameraEffectsTest, ShakeGainsFollowTheCurveAndTheScales) {
    struct Case {
        float shake, amplitude, frequency;
    };
    // The gains are 0.1 and 1.5 times the curve value. The amount is limited to 1 before the curve
    // is read, so 4 gives the same as 1 although the curve goes higher.
    const Case cases[] = {{0.0f, 0.0f, 0.0f}, {0.5f, 0.05f, 0.75f}, {1.0f, 0.1f, 1.5f}, {4.0f, 0.1f, 1.5f}};
    for (const Case& c : cases) {
        effects->SetShakeAmount(c.shake);
        Frames(1);
        EXPECT_NEAR(vcam->noise.amplitudeGain, c.amplitude, 1e-6f) << c.shake;
        EXPECT_NEAR(vcam->noise.frequencyGain, c.frequency, 1e-6f) << c.shake;
    }
}

// A manual upshift always gives a kick of 4 and one impulse here. The push needs a relative speed
// close to the gear limit: 0.04 below is too far, 0.035 above still counts. It is 0.5 into first
// and second gear, and 0.3 in the cases for third and sixth.
TEST_F(ScreenCameraEffectsTest, UpshiftKicksTheFieldOfViewAndPushesOnlyWhenPerfect) {
    struct Case {
        const char* name;
        bool autoGears;
        int gear;
        float relativeSpeed, upGearLimit;
        float boost, push;
        int impulses;
    };
    const Case cases[] = {
        {"outside the window", false, 2, 0.60f, 0.5f, 4.0f, 0.0f, 1},
        {"just outside below", false, 2, 0.46f, 0.5f, 4.0f, 0.0f, 1},
        {"perfect into second", false, 2, 0.5f, 0.5f, 4.0f, 0.5f, 1},
        {"perfect at the window's edge", false, 1, 0.5f + 0.035f, 0.5f, 4.0f, 0.5f, 1},
        {"perfect into third", false, 3, 0.7f, 0.7f, 4.0f, 0.3f, 1},
        {"perfect into sixth", false, 6, 0.9f, 0.9f, 4.0f, 0.3f, 1},
        {"automatic gears", true, 2, 0.5f, 0.5f, 0.0f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        // The cases share one effects object and a static list of impulses, so both are cleared
        // first. No frame runs after the shift, so the amounts are read before they decay.
        Engine::ImpulseSource::ClearImpulses();
        effects->SetWarpBoostAmount(0.0f);
        effects->SetPushDownEffectAmount(0.0f);
        effects->SetPushBackEffectAmount(0.0f);
        UserData::SetAutoChangeGears(c.autoGears);
        effects->OnGearUp(c.gear, c.relativeSpeed, c.upGearLimit);
        EXPECT_EQ(effects->WarpBoostAmount(), c.boost) << c.name;
        EXPECT_EQ(effects->PushDownEffectAmount(), c.push) << c.name;
        EXPECT_EQ(effects->PushBackEffectAmount(), c.push) << c.name;
        EXPECT_EQ(Engine::ImpulseSource::ActiveImpulseCount(), c.impulses) << c.name;
    }
}

TEST_F(ScreenCameraEffectsTest, BoostAddsToTheLensAndDecaysAtThreeAndAHalfPerSecond) {
    // 0.9 is far from the limit of 0.5, so the shift gives the kick without a push.
    effects->OnGearUp(2, 0.9f, 0.5f);
    Frames(15);
    EXPECT_NEAR(effects->WarpBoostAmount(), 4.0f - 3.5f * 0.5f, 1e-3f);
    EXPECT_GT(vcam->lens.fieldOfView, 60.0f);
    // 37 frames make 1.23 seconds, and 4 / 3.5 is 1.14. The exact zero below shows that the decay
    // stops there and does not go negative.
    Frames(22);  // past 1.14 s the kick is gone
    EXPECT_EQ(effects->WarpBoostAmount(), 0.0f);
}

TEST_F(ScreenCameraEffectsTest, PerfectUpshiftPushesTheCameraDownAndBackUntilItWearsOff) {
    effects->OnGearUp(1, 0.5f, 0.5f);
    Frames(1);
    // The push eases in at 5 x frame time of the way, in the camera's effect offset the follow leaves alone.
    EXPECT_NEAR(Vector3::Distance(vcam->effectOffset, {0.0f, -0.5f * 5.0f * kDt, -0.5f * 5.0f * kDt}), 0.0f, 1e-5f);
    // The amount falls by one per second, after the offset has used it: the first frame still
    // eases towards the full 0.5, covering a sixth of the way, about 0.083.
    EXPECT_NEAR(effects->PushBackEffectAmount(), 0.5f - kDt, 1e-6f);
    EXPECT_NEAR(effects->PushDownEffectAmount(), 0.5f - kDt, 1e-6f);
    Frames(5);
    const Vector3 deepest = vcam->effectOffset;
    EXPECT_LT(deepest.y, -0.1f);
    EXPECT_LT(deepest.z, -0.1f);
    // A time step of zero works out the camera state again without moving anything on.
    vcam->UpdateCameraState(Vector3::up(), 0.0f);
    EXPECT_NEAR(Vector3::Distance(vcam->State().rawPosition, vcam->transform()->position() + deepest), 0.0f, 1e-4f)
        << "the car heads along +z, so the binding frame is the world's";
    Frames(30);
    // The amount may end slightly below zero. The offset lags behind it and gets another second to
    // settle.
    EXPECT_LE(effects->PushBackEffectAmount(), 0.0f);
    Frames(30);
    EXPECT_NEAR(vcam->effectOffset.Magnitude(), 0.0f, 1e-2f);
}

TEST_F(ScreenCameraEffectsTest, DeadCarFreezesEveryEffect) {
    effects->SetWarpAmount(0.8f);
    effects->SetShakeAmount(0.8f);
    effects->OnGearUp(1, 0.5f, 0.5f);
    Frames(3);
    Snapshot before = Take();
    car->SetIsDead(true);
    // Amounts set while the car is dead are kept but not applied. The negative warp takes effect
    // in the first frame after the car is alive again, when the view snaps to 60.
    effects->SetWarpAmount(-1.0f);
    effects->SetShakeAmount(0.1f);
    Frames(30);
    EXPECT_EQ(Take(), before);
    car->SetIsDead(false);
    Frames(1);
    EXPECT_EQ(vcam->lens.fieldOfView, 60.0f);
}

TEST_F(ScreenCameraEffectsTest, TimedShakeHoldsTheStrongNoiseAndFreezesTheRest) {
    effects->SetWarpAmount(0.5f);
    effects->SetShakeAmount(0.2f);
    Frames(5);
    effects->StartShaking(2.0f);
    EXPECT_TRUE(effects->IsShakingInProcess());
    // The gains are set by the call itself, before a frame runs: 1.7 on the curve gives 0.17 and
    // 2.55.
    EXPECT_NEAR(vcam->noise.amplitudeGain, 1.7f * 0.1f, 1e-6f);
    EXPECT_NEAR(vcam->noise.frequencyGain, 1.7f * 1.5f, 1e-6f);
    float fov = vcam->lens.fieldOfView;

    effects->SetShakeAmount(0.0f);
    effects->SetWarpAmount(1.0f);
    // One frame short of two seconds. The new amounts have been waiting meanwhile, so the view has
    // not moved; two frames later the noise drops to zero and the view widens.
    Frames(59);
    EXPECT_TRUE(effects->IsShakingInProcess());
    EXPECT_NEAR(vcam->noise.amplitudeGain, 0.17f, 1e-6f);
    EXPECT_EQ(vcam->lens.fieldOfView, fov);

    Frames(2);
    EXPECT_FALSE(effects->IsShakingInProcess());
    EXPECT_EQ(vcam->noise.amplitudeGain, 0.0f);
    EXPECT_GT(vcam->lens.fieldOfView, fov);
}

TEST_F(ScreenCameraEffectsTest, OverlappingShakesEndWithTheFirst) {
    effects->StartShaking(2.0f);
    Frames(30);
    effects->StartShaking(2.0f);
    // 61 frames after the first shake and 31 after the second. The first one's end clears the
    // shared flag, although the second would have lasted until frame 90.
    Frames(31);
    EXPECT_FALSE(effects->IsShakingInProcess());
}

TEST_F(ScreenCameraEffectsTest, ShakesStopAtTimeScaleZero) {
    effects->StartShaking(1.0f);
    Engine::Time::SetTimeScale(0.0f);
    // Two seconds' worth of frames use up none of the shake, because it counts scaled game time.
    Frames(60);
    EXPECT_TRUE(effects->IsShakingInProcess());
    Engine::Time::SetTimeScale(1.0f);
    Frames(31);
    EXPECT_FALSE(effects->IsShakingInProcess());
}

// Through the race: the effects hear the car's upshifts with manual gears only.
class ScreenEffectsInRaceTest : public RaceCameraFixture {};

TEST_F(ScreenEffectsInRaceTest, ManualGearsSubscribeToTheCarsUpshifts) {
    for (bool autoGears : {false, true}) {
        Testing::FreshRuntime();
        Engine::SceneManager::ClearRegistry();
        // Chosen before the race loads, since the effects decide about listening while they are
        // set up.
        UserData::SetAutoChangeGears(autoGears);
        LoadRace();
        Frames(1);
        car->OnGearUp.Raise(2, 0.9f, 0.5f);
        EXPECT_EQ(effects->WarpBoostAmount(), autoGears ? 0.0f : 4.0f) << autoGears;
    }
}

TEST_F(ScreenEffectsInRaceTest, DisabledEffectsStopHearingUpshifts) {
    LoadRace();
    Frames(1);
    effects->SetEnabled(false);
    // Raised through the car's event and not by calling OnGearUp, because the subscription is what
    // disabling has to end.
    car->OnGearUp.Raise(2, 0.9f, 0.5f);
    EXPECT_EQ(effects->WarpBoostAmount(), 0.0f);
}

}  // namespace
}  // namespace Korvane::CameraTest
