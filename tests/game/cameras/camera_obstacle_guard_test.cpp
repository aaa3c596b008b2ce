// The race camera stays out of the bodies around the car.
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "game/cameras/camera_obstacle_guard.h"
#include "tests/game/cameras/camera_test_support.h"

namespace Korvane::CameraTest {
namespace {

// Each test loads the race, lets it reach Playing and then puts a box near the line from the car
// to the camera. The setup acts as windowed because the guard does nothing in a headless run.
class CameraObstacleGuardTest : public RaceCameraFixture {
protected:
    void SetUp() override {
        RaceCameraFixture::SetUp();
        Testing::ActAsWindowed();
    }
    // A lorry's box, 3 m wide, 4 m high and 9 m long, whose middle stands `behind` metres behind the car.
    Engine::GameObject* PlaceLorry(float behind) {
        Engine::GameObject* lorry = Engine::GameObject::Create("Lorry");
        auto* box = lorry->AddComponent<Engine::BoxCollider>();
        box->SetSize(kLorry);
        // Raises the box by half its height, so the lorry's own position is the middle of its
        // underside.
        box->SetCenter({0, kLorry.y * 0.5f, 0});
        // With 6.5 the box reaches from 2 m to 11 m behind the car, which takes in a camera set
        // 5.8 m back.
        lorry->transform()->SetPosition(car->transform()->position() - Engine::Vector3::forward() * behind);
        return lorry;
    }
    // Height runs from 0 to the full 4 m because the position lies at the base. Rotation is
    // ignored, so this holds only for a lorry left unturned, and a point exactly on a face counts
    // as outside.
    static bool Inside(Engine::Vector3 p, const Engine::GameObject* lorry) {
        const Engine::Vector3 d = p - lorry->transform()->position();
        return std::fabs(d.x) < kLorry.x * 0.5f && d.y > 0 && d.y < kLorry.y && std::fabs(d.z) < kLorry.z * 0.5f;
    }
    static Engine::Vector3 CameraPosition() { return Engine::Camera::main()->transform()->position(); }
    // Where the rig and its brain put the camera before the guard looks.
    static Engine::Vector3 RigPosition() {
        return Engine::Camera::main()->GetComponent<Engine::CameraBrain>()->CurrentState().FinalPosition();
    }

    static constexpr Engine::Vector3 kLorry{3.0f, 4.0f, 9.0f};
};

TEST_F(CameraObstacleGuardTest, ALorryRightBehindTheCarKeepsTheCameraOutOfIt) {
    LoadRace();
    car->DefaultCameraOffset = {0.0f, 2.1f, -5.8f};
    RunUntilPlaying();
    Frames(1);
    const Engine::Vector3 clearView = CameraPosition();
    Engine::GameObject* lorry = PlaceLorry(6.5f);
    // Without this the loop below could pass with no guard at work, simply because the lorry was
    // never in the way.
    ASSERT_TRUE(Inside(clearView, lorry));
    // One second of frames, checked from the very first: the camera may ease out, but it must be
    // pulled in at once.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        ASSERT_FALSE(Inside(CameraPosition(), lorry)) << "frame " << i;
    }
    // Pulled in towards the car, still behind it and looking at it.
    EXPECT_LT(CameraPosition().z, car->transform()->position().z);
    EXPECT_LT(Engine::Vector3::Distance(CameraPosition(), car->transform()->position()),
              Engine::Vector3::Distance(clearView, car->transform()->position()));

    // Once the lorry is gone the camera eases back out instead of jumping.
    Engine::Object::Destroy(lorry);
    Frames(1);
    // Measured after one frame without the lorry: the camera must still be more than 5 cm short of
    // its old place, and nearer a frame later.
    const float before = Engine::Vector3::Distance(CameraPosition(), clearView);
    Frames(1);
    const float after = Engine::Vector3::Distance(CameraPosition(), clearView);
    EXPECT_GT(before, 0.05f);
    EXPECT_LT(after, before);
    // Two more seconds are enough for the easing to end exactly where the rig wants the camera.
    Frames(60);
    EXPECT_NEAR(Engine::Vector3::Distance(CameraPosition(), RigPosition()), 0.0f, 1e-3f);
}

TEST_F(CameraObstacleGuardTest, ABodyBesideTheLineLeavesTheCameraWhereTheRigPutsIt) {
    LoadRace();
    car->DefaultCameraOffset = {0.0f, 2.1f, -5.8f};
    RunUntilPlaying();
    Engine::GameObject* lorry = PlaceLorry(6.5f);
    // The lorry is 3 m wide, so moving it 4 m aside leaves its near side 2.5 m from the car's
    // centre line.
    lorry->transform()->SetPosition(lorry->transform()->position() + Engine::Vector3::right() * 4.0f);
    Frames(5);
    EXPECT_NEAR(Engine::Vector3::Distance(CameraPosition(), RigPosition()), 0.0f, 1e-3f);
}

TEST_F(CameraObstacleGuardTest, HeadlessTheGuardLeavesTheCameraAlone) {
    // Undoes the windowed mode chosen in the setup, and does so before the race and its camera are
    // built.
    Engine::Application::SetHeadless(true);
    LoadRace();
    car->DefaultCameraOffset = {0.0f, 2.1f, -5.8f};
    RunUntilPlaying();
    Engine::GameObject* lorry = PlaceLorry(6.5f);
    Frames(5);
    // Being inside the box is the expected result here: it shows that nothing moved the camera.
    EXPECT_TRUE(Inside(CameraPosition(), lorry));
}

TEST(CameraPullIn, StaysOnTheLineToThePivot) {
    // The two points are 5 m apart, a 3-4-5 triangle. A limit of 10 therefore changes nothing, and
    // 2.5 lands halfway, at height 2.5 and depth -2.
    const Engine::Vector3 pivot{0, 1, 0}, wanted{0, 4, -4};
    EXPECT_EQ(CameraObstacleGuard::PulledIn(pivot, wanted, 10.0f), wanted);
    const Engine::Vector3 half = CameraObstacleGuard::PulledIn(pivot, wanted, 2.5f);
    EXPECT_NEAR(half.y, 2.5f, 1e-5f);
    EXPECT_NEAR(half.z, -2.0f, 1e-5f);
    // A negative limit stops at the pivot instead of carrying the camera past it to the other
    // side.
    EXPECT_EQ(CameraObstacleGuard::PulledIn(pivot, wanted, -1.0f), pivot);
}

}  // namespace
}  // namespace Korvane::CameraTest
