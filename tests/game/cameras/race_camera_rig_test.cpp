/*
 * Checks the camera objects a race scene is built with and how they are linked, first with the rig
 * alone in a scene and then in a loaded race with post-processing on and off.
 */
#include <gtest/gtest.h>

#include "tests/game/cameras/camera_test_support.h"

namespace Korvane::CameraTest {
namespace {

class RaceCameraRigTest : public RaceCameraFixture {};

TEST_F(RaceCameraRigTest, BuildsTheObjectsTheRaceExpects) {
    // Clears the registry so that index 0 is free for a scene with nothing but the rig.
    Engine::SceneManager::ClearRegistry();
    Engine::SceneManager::RegisterScene(0, "Rig", [](Engine::Scene& scene) { BuildRaceCameraRig(scene); });
    Engine::SceneManager::LoadScene(0);

    Engine::Camera* main = Engine::Camera::main();
    ASSERT_NE(main, nullptr);
    EXPECT_NE(main->GetComponent<Engine::CameraBrain>(), nullptr);
    EXPECT_NE(main->GetComponent<Engine::PostProcessLayer>(), nullptr);
    auto* rig = GameplayCameraController::Instance();
    ASSERT_NE(rig, nullptr);
    // The rig sits on the main camera's own object, so the container above it is the parent of
    // both.
    EXPECT_EQ(rig->gameObject(), main->gameObject());
    ASSERT_NE(rig->transform()->parent(), nullptr);  // the container

    Engine::VirtualCamera* vcam = rig->VirtualCamera();
    ASSERT_NE(vcam, nullptr);
    auto* effects = ScreenCameraEffects::Instance();
    ASSERT_NE(effects, nullptr);
    // The effects share the virtual camera's object, where they change its lens and noise.
    EXPECT_EQ(effects->gameObject(), vcam->gameObject());
    EXPECT_NE(effects->impulseSource.Get(), nullptr);
    EXPECT_NE(vcam->GetComponent<Engine::ImpulseListener>(), nullptr);
    EXPECT_GT(effects->shakeAmplitudeCurve.Length(), 0);
    EXPECT_GT(effects->warpCurve.Length(), 0);

    ASSERT_NE(rig->countdownText.Get(), nullptr);
    EXPECT_FALSE(rig->countdownText->activeSelf());

    // Before a race the view already comes from the race virtual camera.
    Frames(1);
    EXPECT_EQ(main->GetComponent<Engine::CameraBrain>()->ActiveVirtualCamera(), vcam);
    // Compared exactly: with no race running, nothing may be added to the virtual camera's
    // position.
    EXPECT_EQ(main->transform()->position(), vcam->transform()->position());
    EXPECT_EQ(main->farClipPlane, vcam->lens.farClipPlane);
}

TEST_F(RaceCameraRigTest, PostProcessingFollowsTheProfileSetting) {
    // Both values are tried, since a layer that ignored the setting would still match one of them.
    for (bool on : {true, false}) {
        Testing::FreshRuntime();
        Engine::SceneManager::ClearRegistry();
        // Written after the runtime is renewed and before the race loads, so the rig is built with
        // the setting in place.
        UserData::SetPostProcessingOn(on);
        LoadRace();
        Frames(1);
        EXPECT_EQ(Engine::Camera::main()->GetComponent<Engine::PostProcessLayer>()->enabled(), on) << on;
    }
}

}  // namespace
}  // namespace Korvane::CameraTest
