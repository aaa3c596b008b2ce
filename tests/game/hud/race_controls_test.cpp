// The race's on-screen controls as the player meets them: where each layout puts them, and every way of
// pressing them (a finger on the canvas, the keys, a pad, a gyroscope) reaching the car through them.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/input/game_controllers.h"
#include "engine/input/input.h"
#include "engine/input/motion_sensors.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/hud/gameplay_input.h"
#include "game/hud/gyro_wrapper.h"
#include "game/hud/hold_button.h"
#include "game/vehicle/gear_changer.h"
#include "tests/engine/storage/storage_test_support.h"
#include "tests/game/flow/race_test_support.h"

namespace Korvane {
namespace {

using Engine::Vector2;

// Runs a free-roaming race with the event system switched on, so a finger put on the window
// travels through the canvas to a control and from there to the car. Tests press a control in one
// of those ways and then read the input, the car, or both.
class RaceControlsTest : public RaceTest::RaceFixture {
protected:
    void SetUp() override {
        RaceFixture::SetUp();
        // BeginFrame has to come first so that the event system works on this frame's fingers and
        // not on the last one's.
        Engine::Runtime::SetInputHook([] {
            Engine::Input::BeginFrame();
            Engine::EventSystem::Process();
        });
    }
    void TearDown() override {
        Engine::EventSystem::Reset();
        // One test changes the window size, which is global, so the usual size is put back
        // whatever happened.
        Engine::Screen::SetSize(1280, 720);
        RaceFixture::TearDown();
    }

    // Stores the settings before the race starts, so that it comes up in the wanted layout, and
    // returns once play has begun. It also fills in car, which the tests read afterwards.
    GameplayInput& StartAndPlay(SteeringType steering, bool autoGears) {
        UserData::SetSteering(steering);
        UserData::SetAutoChangeGears(autoGears);
        car = StartRace(GameMode::FreeRoaming);
        RunToPlaying();
        return *GameplayInput::Instance();
    }

    static Engine::RectTransform* Rect(Engine::Component* c) { return c->GetComponent<Engine::RectTransform>(); }

    CarController* car = nullptr;
};

// Both anchors on one point pin the control to a corner, and the pivot at its bottom centre makes
// the position that of the middle of its lower edge. A failed assertion leaves only this helper,
// so the caller goes on to its next check.
void ExpectPlaced(Engine::RectTransform* rt, Vector2 anchor, Vector2 position, const std::string& what) {
    ASSERT_NE(rt, nullptr) << what;
    EXPECT_EQ(rt->anchorMin, anchor) << what;
    EXPECT_EQ(rt->anchorMax, anchor) << what;
    EXPECT_EQ(rt->pivot, (Vector2{0.5f, 0.0f})) << what;
    EXPECT_EQ(rt->anchoredPosition, position) << what;
}

TEST_F(RaceControlsTest, EachSteeringTypeAndGearSettingLaysOutItsControls) {
    GameplayInput& input = StartAndPlay(SteeringType::Buttons, true);
    // Read from the input itself, so the expected places follow the offset when it is tuned.
    const Vector2 offset = input.buttonsOffset;
    const Vector2 bottomLeft{0.0f, 0.0f}, bottomRight{1.0f, 0.0f};
    // The two settings, followed by what should be on screen under them.
    struct Case {
        SteeringType steering;
        bool autoGears;
        bool turnButtons, buttonsChanger, touchChanger, brakeOnTheLeft;
    };
    const Case cases[] = {
        {SteeringType::Buttons, true, true, false, false, false},
        {SteeringType::Buttons, false, true, true, false, false},
        {SteeringType::Tilt, true, false, false, false, true},
        {SteeringType::Tilt, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        // The settings change while one race goes on, so each row also checks the move away from
        // the layout before it.
        UserData::SetSteering(c.steering);
        UserData::SetAutoChangeGears(c.autoGears);
        const std::string name = std::string(c.steering == SteeringType::Tilt ? "tilt" : "buttons") + (c.autoGears ? ", automatic" : ", manual");
        ExpectPlaced(Rect(input.gasButton.Get()), bottomRight, {-offset.x, offset.y}, "gas, " + name);
        // The brake goes to the left corner only with tilt steering and automatic gears. Otherwise
        // it stands beside the gas, twice the offset in from the right edge.
        if (c.brakeOnTheLeft)
            ExpectPlaced(Rect(input.brakeButton.Get()), bottomLeft, {offset.x, offset.y}, "brake, " + name);
        else
            ExpectPlaced(Rect(input.brakeButton.Get()), bottomRight, {-2.0f * offset.x, offset.y}, "brake, " + name);
        EXPECT_EQ(input.steeringButtonsContainer->gameObject()->activeSelf(), c.turnButtons) << name;
        EXPECT_EQ(input.buttonsGearChanger->gameObject()->activeSelf(), c.buttonsChanger) << name;
        EXPECT_EQ(input.buttonsTouchGearChanger->gameObject()->activeSelf(), c.touchChanger) << name;
        if (c.buttonsChanger)
            ExpectPlaced(Rect(input.buttonsGearChanger.Get()), bottomLeft, {offset.x, GameplayInput::ButtonsGearChangerY}, "gear changer, " + name);
        // With automatic gears there is no gear button to hand out, so callers get null.
        EXPECT_EQ(input.GearButton(true) != nullptr, !c.autoGears) << name;
    }
}

TEST_F(RaceControlsTest, AHeldTurnButtonRampsToItsLimitAndLettingGoCentresOnTheNextFrame) {
    GameplayInput& input = StartAndPlay(SteeringType::Buttons, true);
    HoldButton* left = input.TurnLeftButton();
    ASSERT_NE(left, nullptr);
    left->PointerDown();
    // The steering moves 0.2 a frame and stops at 0.7: the fourth frame would reach -0.8 and is
    // held at -0.7, as is the fifth.
    for (float value : {-0.2f, -0.4f, -0.6f, -0.7f, -0.7f}) {
        Frames(1);
        EXPECT_NEAR(input.LeftRightInput(), value, 1e-5f);
    }
    EXPECT_TRUE(input.IsSteering());
    EXPECT_LT(car->SteerFactor(), 0.0f);
    left->PointerUp();
    Frames(1);
    // There is no ramp on the way back: one frame takes it from -0.7 to exactly zero.
    EXPECT_EQ(input.LeftRightInput(), 0.0f);
    EXPECT_FALSE(input.IsSteering());

    // Both held cancel out: the steering stays where it was.
    HoldButton* right = input.TurnRightButton();
    right->Press(HoldSource::Autopilot);
    Frames(2);
    left->Press(HoldSource::Pointer);
    Frames(2);
    // Two frames of the right button alone gave 0.2 and then 0.4; the two frames with both held
    // added nothing.
    EXPECT_NEAR(input.LeftRightInput(), 0.4f, 1e-5f);
    EXPECT_TRUE(input.IsSteering());
}

// A button keeps track of who is holding it. The hold starts with the first holder and ends with
// the last, so overlapping presses must not reach the car as two.
TEST_F(RaceControlsTest, APedalIsHeldWhileAnyOfItsHoldersHoldsIt) {
    GameplayInput& input = StartAndPlay(SteeringType::Buttons, true);
    HoldButton* gas = input.gasButton.Get();
    int starts = 0, ends = 0;
    gas->OnHoldStart.Subscribe([&] { ++starts; });
    gas->OnHoldEnd.Subscribe([&] { ++ends; });
    gas->Press(HoldSource::Keyboard);
    gas->PointerDown();
    EXPECT_EQ(car->AccelInput(), 1.0f);
    gas->Release(HoldSource::Keyboard);
    EXPECT_TRUE(gas->Holding()) << "the finger still rests on it";
    EXPECT_EQ(car->AccelInput(), 1.0f);
    gas->PointerUp();
    EXPECT_EQ(car->AccelInput(), 0.0f);
    // Two presses and two releases, yet one start and one end.
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);

    // Hidden mid-press (a layout change), a turn button lets go of the steering.
    input.TurnRightButton()->Press(HoldSource::Controller);
    Frames(3);
    UserData::SetSteering(SteeringType::Tilt);
    // No frame has run since the setting changed, so the button lets go as it is hidden and not on
    // a later update.
    EXPECT_FALSE(input.TurnRightButton()->Holding());
    input.TurnRightButton()->Press(HoldSource::Controller);
    EXPECT_FALSE(input.TurnRightButton()->Holding()) << "a hidden control cannot be pressed";
}

TEST_F(RaceControlsTest, AFingerOnTheCanvasPressesTheControlUnderItAtEveryWindowSize) {
    GameplayInput& input = StartAndPlay(SteeringType::Buttons, false);
    struct Case {
        int width, height;
    };
    for (const Case& c : {Case{1280, 720}, Case{1920, 1080}, Case{1024, 768}}) {
        Engine::Screen::SetSize(c.width, c.height);
        // Lets the canvas take up the new window size before pixels are worked out from it.
        Frames(1);
        auto* canvas = input.gasButton->GetComponentInParent<Engine::Canvas>();
        ASSERT_NE(canvas, nullptr);
        for (HoldButton* control : {input.gasButton.Get(), input.brakeButton.Get(), input.TurnLeftButton(), input.TurnRightButton()}) {
            // Worked out afresh for each size, because the same control covers different pixels in
            // each window.
            const Vector2 pixel = canvas->CanvasToScreen(Rect(control)->CanvasRect().center());
            Engine::Input::FingerDown(3, pixel);
            Frames(1);
            EXPECT_TRUE(control->Holding()) << control->gameObject()->name() << " at " << c.width << "x" << c.height;
            // The other three must stay free, which shows that no two of these controls overlap at
            // the point touched.
            for (HoldButton* other : {input.gasButton.Get(), input.brakeButton.Get(), input.TurnLeftButton(), input.TurnRightButton()})
                if (other != control) {
                    EXPECT_FALSE(other->Holding()) << other->gameObject()->name();
                }
            Engine::Input::FingerUp(3, pixel);
            Frames(2);
            EXPECT_FALSE(control->Holding());
        }
    }
    // A tap on the gear changer's upper button shifts up.
    Engine::Button* up = input.GearButton(true);
    auto* canvas = up->GetComponentInParent<Engine::Canvas>();
    const Vector2 pixel = canvas->CanvasToScreen(Rect(up)->CanvasRect().center());
    // Down and up get a frame each, so that the event system sees a press and then a release on
    // the same button. The window is still 1024x768 from the last round.
    Engine::Input::FingerDown(4, pixel);
    Frames(1);
    Engine::Input::FingerUp(4, pixel);
    Frames(1);
    EXPECT_EQ(car->CurrentGear(), 1);
}

TEST_F(RaceControlsTest, APadsTriggersStickAndShouldersPressTheOnScreenControls) {
    GameplayInput& input = StartAndPlay(SteeringType::Buttons, false);
    using Engine::GameControllers;
    using Engine::PadAxis;
    using Engine::PadButton;
    GameControllers::Connected(7);
    // A pedal is either down or up: a trigger pulled to 0.8 still gives the car full gas.
    GameControllers::SetAxis(7, PadAxis::RightTrigger, 0.8f);
    GameControllers::SetAxis(7, PadAxis::LeftX, -0.9f);
    Frames(2);
    EXPECT_TRUE(input.gasButton->HeldBy(HoldSource::Controller));
    EXPECT_EQ(car->AccelInput(), 1.0f);
    EXPECT_TRUE(input.TurnLeftButton()->HeldBy(HoldSource::Controller));
    EXPECT_LT(input.LeftRightInput(), 0.0f);

    GameControllers::SetAxis(7, PadAxis::RightTrigger, 0.0f);
    GameControllers::SetAxis(7, PadAxis::LeftTrigger, 1.0f);
    // So small a lean of the stick counts as centred. The same frame swaps gas for brake and
    // presses the shoulder, so one step has to carry four changes.
    GameControllers::SetAxis(7, PadAxis::LeftX, 0.05f);
    GameControllers::SetButton(7, PadButton::RightShoulder, true);
    Frames(1);
    EXPECT_EQ(car->AccelInput(), 0.0f);
    EXPECT_EQ(car->BrakeInput(), 1.0f);
    EXPECT_FALSE(input.TurnLeftButton()->Holding()) << "a stick at rest holds nothing";
    EXPECT_EQ(car->CurrentGear(), 1);
    // The shoulder stays down for three more frames. The shift comes from the press, not from the
    // button being down.
    Frames(3);
    EXPECT_EQ(car->CurrentGear(), 1) << "a held shoulder shifts once";

    // A pad unplugged mid-press lets go.
    GameControllers::Disconnected(7);
    // The left trigger was still fully pulled when the pad went away, so no release for it ever
    // arrived.
    Frames(1);
    EXPECT_FALSE(input.brakeButton->Holding());
    EXPECT_EQ(car->BrakeInput(), 0.0f);
}

// Without a real sensor the stick and the keys tilt an emulated phone instead of pressing the turn
// buttons, which this layout hides. The steering then reads that lean as it would read a device's.
TEST_F(RaceControlsTest, WithTiltSteeringTheStickAndTheKeysLeanTheEmulatedPhone) {
    GameplayInput& input = StartAndPlay(SteeringType::Tilt, true);
    ASSERT_TRUE(Engine::Accelerometer::IsEmulated());
    Engine::GameControllers::Connected(1);
    Engine::GameControllers::SetAxis(1, Engine::PadAxis::LeftX, 1.0f);
    Seconds(0.5);
    EXPECT_NEAR(input.TiltAngle(), Engine::Accelerometer::maxLeanDegrees, 1e-3f);
    EXPECT_FALSE(input.TurnRightButton()->Holding()) << "the turn buttons are not shown";
    EXPECT_GT(car->SteerFactor(), 0.0f);
    Engine::GameControllers::SetAxis(1, Engine::PadAxis::LeftX, 0.0f);
    Engine::Input::PressKey(Engine::KeyCode::Left);
    // Half a second is enough for the whole swing, from full lean on one side to full lean on the
    // other.
    Seconds(0.5);
    EXPECT_NEAR(input.TiltAngle(), -Engine::Accelerometer::maxLeanDegrees, 1e-3f);
    Engine::Input::ReleaseKey(Engine::KeyCode::Left);
    Seconds(0.5);
    EXPECT_NEAR(input.TiltAngle(), 0.0f, 1e-3f);
}

TEST_F(RaceControlsTest, AGyroscopeSteersWhenTheDeviceHasOne) {
    // The device is announced before the race starts, since that is when the input decides whether
    // to steer by gyroscope.
    Engine::Gyroscope::SetDevice(true);
    Engine::Gyroscope::SetAttitude(Engine::Quaternion::Euler(0.0f, 20.0f, 0.0f));
    GameplayInput& input = StartAndPlay(SteeringType::Tilt, true);
    ASSERT_NE(input.Gyro(), nullptr);
    EXPECT_EQ(input.Gyro()->gameObject()->name(), "GYROSCOPE");
    // Calibrated on entering Playing: the lean held at the start is straight ahead.
    EXPECT_NEAR(input.TiltAngle(), 0.0f, 1e-3f);
    Engine::Gyroscope::SetAttitude(Engine::Quaternion::Euler(0.0f, 50.0f, 0.0f));
    Frames(1);
    // The attitude is now 30 beyond the one taken as straight ahead. The check asks only for a
    // clear lean, not for an exact angle.
    EXPECT_GT(input.TiltAngle(), 10.0f);
}

// The controls are wired one after another as play begins: the gear changers, the gas, then the
// brake. When one is missing, the wiring stops there with a logged error, and what came before
// keeps working.
TEST_F(RaceControlsTest, AMissingControlLogsTheInitLineAndTheRaceComesUpWithWhatWasWired) {
    UserData::SetAutoChangeGears(false);
    // StartAndPlay would run straight on to playing, and the brake has to be taken away before
    // that.
    car = StartRace(GameMode::FreeRoaming);
    GameplayInput* input = GameplayInput::Instance();
    ASSERT_NE(input, nullptr);
    // Kept so that the button itself can still be pressed at the end, after the input has lost its
    // reference to it.
    HoldButton* brake = input->brakeButton.Get();
    input->brakeButton = Engine::Ref<HoldButton>();
    Engine::StorageTest::LogCapture log;
    RunToPlaying();
    ASSERT_FALSE(log.errors.empty());
    EXPECT_NE(std::find(log.errors.begin(), log.errors.end(), "Input init failed with error: the brake button is missing"), log.errors.end());
    // Wired before the failure: the gear changers and the gas.
    input->ClickGearButton(true);
    EXPECT_EQ(car->CurrentGear(), 1);
    input->gasButton->PointerDown();
    EXPECT_EQ(car->AccelInput(), 1.0f);
    // The button still exists and takes the press, but nothing connects it to the car.
    brake->PointerDown();
    EXPECT_EQ(car->BrakeInput(), 0.0f);
}

TEST_F(RaceControlsTest, TheGearButtonsCountFromTheCarsGearAfterAReset) {
    GameplayInput& input = StartAndPlay(SteeringType::Buttons, false);
    for (int i = 0; i < 3; ++i) input.ClickGearButton(true);
    ASSERT_EQ(car->CurrentGear(), 3);
    car->ResetCar();
    // If the buttons kept a count of their own, this click would ask for gear 4. Starting from the
    // car's gear, which the reset put back to 0, it gives 1.
    input.ClickGearButton(true);
    EXPECT_EQ(car->CurrentGear(), 1);
}

TEST_F(RaceControlsTest, TheDeveloperLabelsShowTheTiltWhenTheyAreUp) {
    GameplayInput& input = StartAndPlay(SteeringType::Tilt, true);
    auto* in = Engine::GameObject::Create("In")->AddComponent<Engine::Text>();
    auto* out = Engine::GameObject::Create("Out")->AddComponent<Engine::Text>();
    input.steeringInputValue = Engine::Ref<Engine::Text>(in);
    input.steeringOutputValue = Engine::Ref<Engine::Text>(out);
    input.SetTiltAngle(12.0f);
    Frames(1);
    EXPECT_EQ(in->text, "12");
    // The first label shows the tilt as set, 12, while the second starts from 10: 10 x 0.02 x 90 =
    // 18. Formatting the same float product keeps a rounding difference in the ten decimals from
    // failing the check.
    EXPECT_EQ(out->text, GameplayInput::FormatSteeringOutput(10.0f * 0.02f * 90.0f));
    EXPECT_EQ(GameplayInput::FormatSteeringOutput(18.0f), "18.0000000000");
}

}  // namespace
}  // namespace Korvane

namespace Korvane {
namespace {

// The hold begins before the pedal is wired to the car, so no hold start comes afterwards to
// report it. The wiring has to look at whether the button is already held.
TEST_F(RaceControlsTest, AThumbAlreadyOnThePedalWhenTheRaceComesUpHoldsIt) {
    car = StartRace(GameMode::FreeRoaming);
    GameplayInput* input = GameplayInput::Instance();
    ASSERT_NE(input, nullptr);
    input->gasButton->Press(HoldSource::Autopilot);
    ASSERT_TRUE(input->gasButton->Holding());
    RunToPlaying();
    EXPECT_EQ(car->AccelInput(), 1.0f);
}

}  // namespace
}  // namespace Korvane

namespace Korvane {
namespace {

TEST_F(RaceControlsTest, AFlickUpTheTiltLayoutsGearLeverShiftsOneGear) {
    GameplayInput& input = StartAndPlay(SteeringType::Tilt, false);
    Engine::Button* up = input.GearButton(true);
    ASSERT_NE(up, nullptr);
    auto* canvas = up->GetComponentInParent<Engine::Canvas>();
    Vector2 pixel = canvas->CanvasToScreen(Rect(input.buttonsTouchGearChanger.Get())->CanvasRect().center());
    Engine::Input::FingerDown(2, pixel);
    Frames(1);
    // The finger climbs 240 pixels in eight steps, one a frame, so the event system sees a drag
    // and not a jump. The long way up must still count as a single shift.
    for (int i = 0; i < 8; ++i) {
        pixel.y -= 30.0f;  // window pixels grow downwards
        Engine::Input::FingerMove(2, pixel);
        Frames(1);
    }
    Engine::Input::FingerUp(2, pixel);
    Frames(2);
    EXPECT_EQ(car->CurrentGear(), 1) << "one shift a flick, and the release over the up half is no tap";
}

}  // namespace
}  // namespace Korvane
