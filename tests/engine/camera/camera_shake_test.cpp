/*
 * Measures how far noise and impulses push the scene camera away from a virtual camera that stands
 * still at (0, 1, 0). MaxOffset steps the frames itself, so successive calls look at successive
 * stretches of time, and their order and lengths are part of each test. Impulses are shared by all
 * sources through static functions of ImpulseSource, which is why a test with several impulses
 * clears them in between.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "tests/engine/core/core_test_support.h"

namespace {

using namespace Engine;

class CameraShakeTest : public EngineTest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        GameObject* go = GameObject::Create("Main Camera");
        camera = go->AddComponent<Camera>();
        brain = go->AddComponent<CameraBrain>();
        vcam = GameObject::Create("Vcam")->AddComponent<VirtualCamera>();
        vcam->transform()->SetPosition({0, 1, 0});
    }
    // Largest distance of the scene camera from the unshaken pose over n frames.
    float MaxOffset(int frames) {
        float worst = 0.0f;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            worst = std::max(worst, Vector3::Distance(camera->transform()->position(), {0, 1, 0}));
        }
        return worst;
    }
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    VirtualCamera* vcam = nullptr;
};

TEST_F(CameraShakeTest, NoiseFollowsItsAmplitudeGain) {
    vcam->noise.profile = NoiseProfile::Handheld();
    vcam->noise.frequencyGain = 1.5f;
    // At zero gain the pose is compared for exact equality, so even a tiny leftover offset fails.
    vcam->noise.amplitudeGain = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        ASSERT_EQ(camera->transform()->position(), (Vector3{0, 1, 0}));
        ASSERT_EQ(camera->transform()->rotation(), Quaternion::identity());
    }
    vcam->noise.amplitudeGain = 1.0f;
    float unit = MaxOffset(60);
    EXPECT_GT(unit, 0.0f);
    EXPECT_LE(unit, 0.1f);  // the profile's position amplitudes
    vcam->noise.amplitudeGain = 2.0f;
    EXPECT_GT(MaxOffset(60), unit);
}

TEST_F(CameraShakeTest, EmptyProfileMakesNoNoiseAtAnyGain) {
    // No profile is assigned here, so the gain has nothing to scale and the offset must be exactly
    // zero.
    vcam->noise.amplitudeGain = 5.0f;
    EXPECT_EQ(MaxOffset(10), 0.0f);
}

TEST(ImpulseEnvelopeTest, RisesHoldsAndFadesToNothing) {
    ImpulseDefinition d;
    d.attackTime = 0.1f;
    d.sustainTime = 0.2f;
    d.decayTime = 0.5f;
    struct Case {
        float elapsed, expected;
    };
    // The attack ends at 0.1, the hold at 0.1 + 0.2 = 0.3 and the decay at 0.3 + 0.5 = 0.8. The
    // attack is linear, giving 0.5 at 0.05. The decay is squared: at 0.55 half of it is left, and
    // 0.5 * 0.5 = 0.25.
    const Case cases[] = {{-0.01f, 0.0f}, {0.0f, 0.0f}, {0.05f, 0.5f}, {0.1f, 1.0f},
                          {0.25f, 1.0f},  {0.55f, 0.25f}, {0.8f, 0.0f}, {2.0f, 0.0f}};
    for (const Case& c : cases) EXPECT_NEAR(d.Envelope(c.elapsed), c.expected, 1e-5f) << "at " << c.elapsed;
}

TEST_F(CameraShakeTest, ImpulseShakesTheListeningCameraThenDecays) {
    vcam->gameObject()->AddComponent<ImpulseListener>();
    auto* source = GameObject::Create("Hit")->AddComponent<ImpulseSource>();
    source->definition.sustainTime = 0.2f;
    source->definition.decayTime = 0.6f;
    Frames(1);
    source->GenerateImpulse(Vector3{0, 0, -1} * 0.5f);
    EXPECT_EQ(ImpulseSource::ActiveImpulseCount(), 1);
    // At 30 frames a second the 0.2 s hold takes 6 frames and the 0.6 s decay 18, so these two
    // calls cover the whole impulse and the 10 frames after them must be still.
    float early = MaxOffset(6);   // held
    float late = MaxOffset(18);   // fading
    EXPECT_NEAR(early, 0.5f, 0.05f);
    EXPECT_GT(late, 0.0f);
    EXPECT_LT(late, early);
    EXPECT_EQ(MaxOffset(10), 0.0f);
    EXPECT_EQ(ImpulseSource::ActiveImpulseCount(), 0);
}

TEST_F(CameraShakeTest, ImpulseIsHeardOnlyOnListenedChannelsAndWithinReach) {
    auto* listener = vcam->gameObject()->AddComponent<ImpulseListener>();
    auto* source = GameObject::Create("Hit")->AddComponent<ImpulseSource>();
    source->definition.impactRadius = 10.0f;
    source->definition.dissipationDistance = 10.0f;
    Frames(1);

    // The source is at the origin, 1 away from the camera and well within the radius of 10, so the
    // channel mask alone explains the silence.
    listener->channelMask = 2;
    source->GenerateImpulse(Vector3{1, 0, 0});
    EXPECT_EQ(MaxOffset(3), 0.0f);
    // The impulse would otherwise still be running when the mask is opened below and would be
    // measured there.
    ImpulseSource::ClearImpulses();

    // -1 has all bits set, so the listener hears each channel and only the distance matters from
    // here on.
    listener->channelMask = -1;
    source->transform()->SetPosition({0, 1, 25});  // beyond radius and dissipation
    source->GenerateImpulse(Vector3{1, 0, 0});
    EXPECT_EQ(MaxOffset(3), 0.0f);
    ImpulseSource::ClearImpulses();

    // The camera is 15 away: 5 past the radius of 10, out of 10 units of dissipation, which leaves
    // half of the strength of 1.
    source->transform()->SetPosition({0, 1, 15});  // halfway through the dissipation
    source->GenerateImpulse(Vector3{1, 0, 0});
    EXPECT_NEAR(MaxOffset(3), 0.5f, 0.05f);
}

TEST_F(CameraShakeTest, ImpulsesStopAtTimeScaleZero) {
    vcam->gameObject()->AddComponent<ImpulseListener>();
    auto* source = GameObject::Create("Hit")->AddComponent<ImpulseSource>();
    Frames(1);
    source->GenerateImpulse(Vector3{1, 0, 0});
    Time::SetTimeScale(0.0f);
    // Two seconds of frames pass, but impulses age on scaled time, so this one is still active.
    // The same number of frames at scale 1 finishes it.
    Frames(60);
    EXPECT_EQ(ImpulseSource::ActiveImpulseCount(), 1);
    Time::SetTimeScale(1.0f);
    Frames(60);
    EXPECT_EQ(ImpulseSource::ActiveImpulseCount(), 0);
}

}  // namespace
