/*
 * Feeds made-up drags, wheel turns, pad axes and fingers to the menu camera and to two
 * touch-driven rotators, and checks the angles and the active view. Input is queued first, then a
 * step reads it and runs one frame. Drags are the exception: they go straight to the drag area's
 * handlers. Thirty steps make a second, which is how the four second return to the showroom view
 * is timed.
 */
#include <gtest/gtest.h>

#include "engine/camera/orbit_camera.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/input/game_controllers.h"
#include "engine/input/input.h"
#include "game/cameras/free_look_touch_input.h"
#include "game/cameras/menu_camera_controller.h"
#include "game/cameras/object_rotate.h"
#include "game/ui/drag_area_widget.h"
#include "tests/game/game_test.h"

namespace Korvane {
namespace {

using Engine::GameObject;
using Engine::Input;

// Frames with this frame's input read first, as the runner does.
class InputFrames : public Testing::GameTest {
protected:
    // Input is static and outlives a test, so it is cleared on both sides: a finger or stick left
    // over would otherwise steer the next test.
    void SetUp() override {
        GameTest::SetUp();
        Input::Reset();
    }
    void TearDown() override {
        Input::Reset();
        GameTest::TearDown();
    }
    void Step() { Steps(1); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            // Must come before the frame, or components would see the input one step late.
            Input::BeginFrame();
            Frames(1);
        }
    }
};

class MenuCameraTest : public InputFrames {
protected:
    void SetUp() override {
        InputFrames::SetUp();
        GameObject* target = GameObject::Create("Car");
        preview = GameObject::Create("Showroom Camera")->AddComponent<Engine::VirtualCamera>();
        preview->transform()->SetPosition({-4, 1.5f, 5});
        GameObject* orbitObject = GameObject::Create("Orbit Camera");
        orbit = orbitObject->AddComponent<Engine::OrbitCamera>();
        orbit->target = target->transform();
        orbitObject->AddComponent<Engine::VirtualCamera>()->priority = 20;
        // The orbit view starts switched off, so the showroom camera has the picture until some
        // input asks for the detail view.
        orbitObject->SetActive(false);
        area = GameObject::Create("Drag Area")->AddComponent<DragAreaWidget>();
        // Wired before it is enabled, as a scene built in one go is.
        GameObject* camera = GameObject::Create("Camera");
        camera->SetActive(false);
        controller = camera->AddComponent<MenuCameraController>();
        controller->carPreviewCamera = preview;
        controller->carDetailPreviewCamera = orbit;
        controller->dragAreaWidget = area;
        camera->SetActive(true);
        Step();
    }
    // A whole drag inside one frame, with the movement given as a delta in pixels.
    void Drag(Engine::Vector2 delta) {
        Engine::PointerEventData data;
        data.delta = delta;
        area->OnBeginDrag(data);
        area->OnDrag(data);
        area->OnEndDrag(data);
    }
    Engine::VirtualCamera* preview = nullptr;
    Engine::OrbitCamera* orbit = nullptr;
    DragAreaWidget* area = nullptr;
    MenuCameraController* controller = nullptr;
};

TEST_F(MenuCameraTest, ADragTurnsTheOrbitAndTheShowroomViewReturnsFourSecondsAfterTheLastDrag) {
    EXPECT_TRUE(preview->enabled());
    EXPECT_FALSE(controller->IsDetailPreview());
    // A drag without movement comes first, so that anything a drag changes besides turning is
    // already in the starting axes.
    Drag({0, 0});
    const float startX = orbit->horizontalAxis, startY = orbit->verticalAxis;
    // 100 pixels right and 100 up (window y grows downwards).
    Drag({100, -100});
    EXPECT_TRUE(controller->IsDetailPreview());
    EXPECT_FALSE(preview->enabled());
    // A pixel is worth 0.1 on the horizontal axis and a hundredth of that on the vertical one: 100
    // pixels give 10 and 0.1.
    EXPECT_NEAR(orbit->horizontalAxis - startX, 10.0f, 1e-4f);
    EXPECT_NEAR(orbit->verticalAxis - startY, 0.1f, 1e-4f);

    Steps(90);  // 3 s
    Drag({5, 0});
    // Six seconds after the first drag but three after the second, so a wait that had not been
    // restarted would be over by now.
    Steps(90);
    EXPECT_TRUE(controller->IsDetailPreview()) << "a drag within the 4 s starts the wait again";
    // 122 steps since the last drag, just past the 120 that make four seconds.
    Steps(32);
    EXPECT_FALSE(controller->IsDetailPreview());
    EXPECT_TRUE(preview->enabled());
}

TEST_F(MenuCameraTest, TheWheelZoomsTheOrbitWithinItsLimits) {
    // Far more than the zoom range in both directions, so the limits decide the result. Scrolling
    // up ends at the smallest zoom.
    Input::Scroll(100);
    Steps(1);
    EXPECT_TRUE(controller->IsDetailPreview());
    EXPECT_FLOAT_EQ(orbit->zoom, orbit->minZoom);
    Input::Scroll(-100);
    Steps(1);
    EXPECT_FLOAT_EQ(orbit->zoom, orbit->maxZoom);
}

TEST_F(MenuCameraTest, APadsLeftStickTurnsTheOrbitAsADragDoesAndLettingGoStartsTheWaitBack) {
    Engine::GameControllers::Connected(0);
    // Full right and half up (pads report y down, as windows do): 900 and 450 pixels a second.
    Engine::GameControllers::SetAxis(0, Engine::PadAxis::LeftX, 1.0f);
    // Half deflection is 0.575 and not 0.5 because the dead zone is taken off before the remaining
    // range is scaled.
    Engine::GameControllers::SetAxis(0, Engine::PadAxis::LeftY, -0.575f);
    Step();
    ASSERT_TRUE(controller->IsDetailPreview());
    const float startX = orbit->horizontalAxis, startY = orbit->verticalAxis;
    Steps(10);
    // Ten steps are a third of a second, so the stick counts as a drag of 300 pixels across and
    // 150 up.
    EXPECT_NEAR(orbit->horizontalAxis - startX, 900.0f / 3 * MenuCameraController::Sensitivity, 1e-3f);
    EXPECT_NEAR(orbit->verticalAxis - startY, 450.0f / 3 * MenuCameraController::Sensitivity * 0.01f, 1e-4f);

    Engine::GameControllers::SetAxis(0, Engine::PadAxis::LeftX, 0.1f);  // inside the dead zone
    Engine::GameControllers::SetAxis(0, Engine::PadAxis::LeftY, 0.0f);
    // One step short of four seconds; the two after it cross the line.
    Steps(119);
    EXPECT_TRUE(controller->IsDetailPreview());
    Steps(2);
    EXPECT_FALSE(controller->IsDetailPreview()) << "4 s after the stick came to rest";
}

class TouchLookTest : public InputFrames {};

TEST_F(TouchLookTest, ObjectRotateKeepsItsTiltInsideItsBoundsAndIgnoresASecondFinger) {
    auto* turn = GameObject::Create("Turntable")->AddComponent<ObjectRotate>();
    turn->useBounds = true;
    Steps(1);
    Input::FingerDown(0, {500, 500});
    Steps(1);
    Input::FingerDown(1, {100, 100});
    Steps(1);
    // The second finger travels 800 pixels each way, so tracking it would show clearly in the
    // target.
    Input::FingerMove(1, {900, 900});
    Steps(1);
    EXPECT_EQ(turn->RotationTarget(), (Engine::Vector2{0, 0})) << "the second finger is not tracked";
    Input::FingerMove(0, {400, 5000});
    Steps(1);
    // Moving 100 pixels to the left gives plus 20: the horizontal direction is reversed here,
    // unlike in the free look below. The 4500 pixels of vertical travel would give 900 and are
    // held at 30.
    EXPECT_FLOAT_EQ(turn->RotationTarget().x, 100 * 0.2f);
    EXPECT_FLOAT_EQ(turn->RotationTarget().y, 30.0f);
    Input::FingerMove(0, {400, -9000});
    Steps(1);
    EXPECT_FLOAT_EQ(turn->RotationTarget().y, -30.0f);
}

TEST_F(TouchLookTest, FreeLookTurnsItsOrbitAndKeepsTheLiftBetweenZeroAndOne) {
    GameObject* go = GameObject::Create("Orbit");
    auto* orbit = go->AddComponent<Engine::OrbitCamera>();
    auto* look = go->AddComponent<FreeLookTouchInput>();
    Steps(1);
    Input::FingerDown(0, {500, 500});
    Steps(1);
    Input::FingerMove(0, {600, 500});
    Steps(1);
    // The orbit sits on the same object and has the new angle in the frame of the move, with no
    // smoothing.
    EXPECT_FLOAT_EQ(orbit->horizontalAxis, 0.2f * 100);
    // A move far beyond any screen, to hold the lift at its lower end in both the target and the
    // orbit's axis.
    Input::FingerMove(0, {600, -99999});
    Steps(1);
    EXPECT_FLOAT_EQ(look->RotationTarget().y, 0.0f);
    EXPECT_FLOAT_EQ(orbit->verticalAxis, 0.0f);
}

}  // namespace
}  // namespace Korvane
