/*
 * Runs the field-of-view warp and the screen shake on plain game objects, stepping the runtime
 * frame by frame at a thirtieth of a second. Each test sets the amount on the component, steps,
 * and reads the result back from the camera or the transform. The curves are straight lines from
 * end to end, so the expected numbers follow directly from the amounts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/math/animation_curve.h"
#include "game/cameras/screen_fov.h"
#include "game/cameras/screen_shake.h"
#include "tests/game/game_test.h"

namespace Korvane {
namespace {

using Engine::Vector3;

class PlainCameraEffectsTest : public Testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // A fixed seed makes the random hops the same on each run.
        Engine::Random::Global().Seed(7);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Runtime::Step(1.0 / 30.0);
    }
};

TEST_F(PlainCameraEffectsTest, ScreenFovWarpsFromTheFirstFramesFieldOfView) {
    Engine::GameObject* go = Engine::GameObject::Create("Camera");
    auto* camera = go->AddComponent<Engine::Camera>();
    camera->fieldOfView = 50.0f;
    auto* fov = go->AddComponent<ScreenFOV>();
    fov->animationCurve = Engine::AnimationCurve::Linear(-1.0f, -1.0f, 1.0f, 1.0f);
    EXPECT_EQ(ScreenFOV::Instance(), fov);
    Frames(1);
    // The base is expected to equal the 50 set on the camera above, so that value must be in place
    // before the first frame runs.
    EXPECT_FLOAT_EQ(fov->BaseFOV(), 50.0f);

    fov->SetWarpAmount(-2.0f);  // clamped to -1: narrows by maxWarp
    Frames(1);
    EXPECT_FLOAT_EQ(fov->TargetWarp(), -20.0f);
    // One frame of 1/30 s covers 1/30 of the warp: 20 / 30 = 0.667, so the view stands at about
    // 49.333.
    EXPECT_NEAR(camera->fieldOfView, 50.0f - 20.0f / 30.0f, 1e-4f);
    fov->SetWarpAmount(0.0f);
    Frames(1);
    EXPECT_EQ(camera->fieldOfView, 50.0f);
}

TEST_F(PlainCameraEffectsTest, ScreenShakeHopsWithinItsSizeAndRestsWhenSwitchedOff) {
    Engine::GameObject* parent = Engine::GameObject::Create("Rig");
    Engine::GameObject* go = Engine::GameObject::Create("Shaken");
    go->SetParent(parent, false);
    auto* shake = go->AddComponent<ScreenShake>();
    shake->animationCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    shake->SetShakeAmount(1.0f);
    EXPECT_EQ(ScreenShake::Instance(), shake);

    Vector3 previous = go->transform()->localPosition();
    bool moved = false;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        Vector3 now = go->transform()->localPosition();
        // A single frame may move the object by a quarter of maxShake at most; the small addition
        // absorbs float rounding.
        EXPECT_LE(Vector3::Distance(now, previous), shake->maxShake / 4.0f + 1e-6f);
        EXPECT_LE(now.Magnitude(), shake->maxShake + 1e-6f);
        EXPECT_LE(shake->TargetPosition().Magnitude(), shake->maxShake + 1e-6f);
        moved = moved || now != previous;
        previous = now;
    }
    EXPECT_TRUE(moved);

    for (float off : {-1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        // Knocked off centre first, so a zero position afterwards must come from the component.
        // NaN is tried too because ordered comparisons with it are false, and a plain range check
        // can let it through.
        go->transform()->SetLocalPosition({0.01f, 0.01f, 0.0f});
        shake->SetShakeAmount(off);
        Frames(1);
        EXPECT_EQ(go->transform()->localPosition(), Vector3::zero()) << off;
    }
}

}  // namespace
}  // namespace Korvane
