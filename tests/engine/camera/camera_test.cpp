/*
 * Checks how cameras are found and ordered through the static functions of Camera, and how a world
 * point maps to the viewport. Each test starts from the empty scene of SceneFixture, so the
 * cameras it creates are the only ones that Camera::main and Camera::allCameras can report.
 */
#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "tests/engine/core/core_test_support.h"

namespace {

using namespace Engine;

class CameraTest : public EngineTest::SceneFixture {};

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    auto* other = GameObject::Create("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    auto* main = go->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // Enabled again first, so that the inactive object is the sole reason for the null below.
    main->SetEnabled(true);
    go->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    go->SetActive(true);
    Object::Destroy(go);
    // The destroyed object is gone once a frame has run, and the untagged camera is then the one
    // left in the list.
    Frames(1);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{other});
}

TEST_F(CameraTest, AllCamerasAreOrderedByDepth) {
    auto* front = GameObject::Create("Front")->AddComponent<Camera>();
    auto* back = GameObject::Create("Back")->AddComponent<Camera>();
    // The depths run against the order of creation, so a list in creation order would fail.
    front->depth = 1;
    back->depth = -1;
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{back, front}));
}

TEST_F(CameraTest, ViewportPointsFollowTheLens) {
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->transform()->SetPosition({0, 0, -10});
    camera->aspect = 1.0f;
    camera->fieldOfView = 90.0f;
    // x and y run from 0 to 1 across the view with 0.5 in the middle, and z is the distance ahead:
    // from z = -10 to the origin, 10.
    Vector3 centre = camera->WorldToViewportPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 0.5f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.5f, 1e-5f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    // At 90 degrees the edge of the view is as far off-axis as it is ahead.
    Vector3 topRight = camera->WorldToViewportPoint({10, 10, 0});
    EXPECT_NEAR(topRight.x, 1.0f, 1e-4f);
    EXPECT_NEAR(topRight.y, 1.0f, 1e-4f);
    camera->transform()->SetEulerAngles({0, 90, 0});  // now looking along +x
    Vector3 ahead = camera->WorldToViewportPoint({10, 0, -10});
    EXPECT_NEAR(ahead.x, 0.5f, 1e-4f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
}

}  // namespace
