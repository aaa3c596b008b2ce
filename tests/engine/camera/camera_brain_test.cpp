/*
 * Steps a scene holding one real camera and a few virtual ones, and checks which virtual camera
 * the brain picks and what pose and lens it passes on. The fixture puts Camera and CameraBrain on
 * one object, and MakeVirtualCamera adds candidates with a priority and a position. Changes to
 * priorities, targets or poses reach the scene camera when a frame is stepped, so each test
 * changes something, calls Frames and then reads the result.
 */
#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "tests/engine/core/core_test_support.h"

namespace {

using namespace Engine;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraBrainTest : public EngineTest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        camera = go->AddComponent<Camera>();
        brain = go->AddComponent<CameraBrain>();
        // With a cut, a switch is complete within one frame, which the exact positions after
        // Frames(1) rely on. The blend test replaces this setting with its own.
        brain->defaultBlend.style = CameraBlendDefinition::Style::Cut;
    }
    VirtualCamera* MakeVirtualCamera(const char* name, int priority, Vector3 position) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        auto* vcam = go->AddComponent<VirtualCamera>();
        vcam->priority = priority;
        return vcam;
    }
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(CameraBrainTest, SceneCameraTakesTheLiveCamerasPoseAndLens) {
    VirtualCamera* vcam = MakeVirtualCamera("Vcam", 10, {1, 2, 3});
    vcam->transform()->SetEulerAngles({10, 20, 0});
    vcam->lens = {45.0f, 0.5f, 380.0f};
    Frames(1);
    ExpectNear(camera->transform()->position(), {1, 2, 3});
    EXPECT_LT(Quaternion::Angle(camera->transform()->rotation(), Quaternion::Euler(10, 20, 0)), 0.01f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 45.0f);
    EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.5f);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 380.0f);
    EXPECT_EQ(Camera::main(), camera);
}

TEST_F(CameraBrainTest, FollowsTargetWithOffsetInTargetSpaceOrWorld) {
    struct Case {
        BindingMode mode;
        Vector3 expected;  // target at (10, 0, 50) turned 90 degrees to the right, offset (0, 2, -5)
    };
    // Turned 90 degrees to the right, the target's forward is +x, so 5 behind it is 5 less in x:
    // (10 - 5, 0 + 2, 50). In world space the offset is added unturned: (10, 0 + 2, 50 - 5).
    const Case cases[] = {
        {BindingMode::LockToTargetWithWorldUp, {5, 2, 50}},
        {BindingMode::LockToTarget, {5, 2, 50}},
        {BindingMode::WorldSpace, {10, 2, 45}},
    };
    GameObject* target = GameObject::Create("Car");
    target->transform()->SetPosition({10, 0, 50});
    target->transform()->SetEulerAngles({0, 90, 0});
    VirtualCamera* vcam = MakeVirtualCamera("Vcam", 10, {});
    vcam->follow = target->transform();
    vcam->body.followOffset = {0, 2, -5};
    for (const Case& c : cases) {
        vcam->body.bindingMode = c.mode;
        // One virtual camera serves all the modes, so its body is reset before each measured frame
        // to keep the previous case out of the result.
        vcam->body.Reset();
        Frames(1);
        ExpectNear(camera->transform()->position(), c.expected);
        ExpectNear(vcam->transform()->position(), c.expected);
    }
}

TEST_F(CameraBrainTest, DampedFollowLagsAndCatchesUp) {
    GameObject* target = GameObject::Create("Car");
    VirtualCamera* vcam = MakeVirtualCamera("Vcam", 10, {});
    vcam->follow = target->transform();
    vcam->body.followOffset = {0, 0, -5};
    vcam->body.damping = {0, 0, 1};
    // The first frame must land on the offset at once despite the damping; the lag is for later
    // moves of the target.
    Frames(1);
    ExpectNear(camera->transform()->position(), {0, 0, -5});
    // The goal moves from z = -5 to z = 5, a gap of 10. After a single frame the camera must be
    // strictly between the two.
    target->transform()->SetPosition({0, 0, 10});
    Frames(1);
    float z = camera->transform()->position().z;
    EXPECT_GT(z, -5.0f);
    EXPECT_LT(z, 5.0f);
    // 30 frames of 1/30 s make the 1 s of damping. One percent of the gap of 10 is 0.1, and the
    // tolerance of 0.15 leaves a little room above that.
    Frames(30);  // one damping time: within 1% of the gap
    EXPECT_NEAR(camera->transform()->position().z, 5.0f, 0.15f);
}

TEST_F(CameraBrainTest, CameraWithoutFollowStaysWhereCodeMovesIt) {
    GameObject* target = GameObject::Create("Car");
    VirtualCamera* vcam = MakeVirtualCamera("Vcam", 10, {});
    vcam->follow = target->transform();
    vcam->body.followOffset = {0, 0, -5};
    Frames(1);
    // Without a target the virtual camera keeps its last followed pose, so the move by code starts
    // from z = -5 and ends at -5 + 7 = 2.
    vcam->follow = nullptr;
    vcam->transform()->Translate({0, 0, 7}, Space::World);
    Frames(1);
    ExpectNear(camera->transform()->position(), {0, 0, 2});
}

TEST_F(CameraBrainTest, HighestPrioritySwitchesTheLiveCamera) {
    VirtualCamera* a = MakeVirtualCamera("A", 10, {1, 0, 0});
    VirtualCamera* b = MakeVirtualCamera("B", 5, {2, 0, 0});
    int activations = 0;
    // Subscribed before the first frame so that the first camera going live is counted too:
    // nothing to A, A to B, and B back to A give the 3 expected below.
    brain->cameraActivated.Subscribe([&](VirtualCamera*, VirtualCamera*) { ++activations; });
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
    b->priority = 20;
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    ExpectNear(camera->transform()->position(), {2, 0, 0});
    // A disabled camera is no candidate, whatever its priority, so A wins again with 10 against
    // B's 20.
    b->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
    ExpectNear(camera->transform()->position(), {1, 0, 0});
    EXPECT_EQ(activations, 3);
}

TEST_F(CameraBrainTest, EqualPriorityGoesToTheCameraEnabledLast) {
    VirtualCamera* a = MakeVirtualCamera("A", 10, {1, 0, 0});
    VirtualCamera* b = MakeVirtualCamera("B", 10, {2, 0, 0});
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    // Switching the object off and on makes A the one enabled last, although B was created after
    // it.
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
}

TEST_F(CameraBrainTest, BlendEasesFromTheOldCameraToTheNew) {
    brain->defaultBlend = {CameraBlendDefinition::Style::Linear, 1.0f};
    MakeVirtualCamera("A", 10, {0, 0, 0});
    VirtualCamera* b = MakeVirtualCamera("B", 5, {10, 0, 0});
    Frames(1);
    b->priority = 20;
    // The frame in which B takes over already counts towards the blend, so two frames of 0.25 s
    // reach 0.5 of the 1 s: halfway from x = 0 to x = 10. The next two complete it.
    Frames(2, 0.25);
    EXPECT_TRUE(brain->IsBlending());
    ExpectNear(camera->transform()->position(), {5, 0, 0});
    Frames(2, 0.25);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(camera->transform()->position(), {10, 0, 0});
}

TEST_F(CameraBrainTest, NoLiveCameraLeavesTheSceneCameraAlone) {
    // With no virtual camera in the scene the brain must not write a pose, so a position set by
    // code survives the frames.
    camera->transform()->SetPosition({3, 3, 3});
    Frames(2);
    ExpectNear(camera->transform()->position(), {3, 3, 3});
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
}

}  // namespace
