/*
 * Feeds raw pad, key and sensor values into the static input classes and checks what a game reads
 * back. Pad changes are set first and become readable at the next BeginFrame, which also works out
 * the down and up edges. The emulated accelerometer takes its lean from the same keys and stick,
 * so input has to begin a frame before Accelerometer::Update sees it.
 */
#include "engine/input/game_controllers.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/motion_sensors.h"

namespace {

using Engine::GameControllers;
using Engine::PadAxis;
using Engine::PadButton;

class GameControllersTest : public ::testing::Test {
protected:
    // The tests share static input state and reuse pad 0, so input left by one would otherwise
    // show up in the next.
    void SetUp() override { Engine::Input::Reset(); }
    void TearDown() override { Engine::Input::Reset(); }
};

TEST_F(GameControllersTest, StickTravelInsideTheDeadZoneReadsAsRestAndTheRestIsRescaled) {
    GameControllers::Connected(0);
    struct Case {
        float raw, read;
    };
    // The last case gives the dead zone: (0.575 - 0.15) / 0.85 = 0.5. The edge itself, -0.15,
    // still reads as rest, and full travel still reaches 1.
    for (const Case& c : {Case{0.1f, 0.0f}, Case{-0.15f, 0.0f}, Case{1.0f, 1.0f}, Case{-1.0f, -1.0f},
                          Case{0.575f, 0.5f}}) {
        GameControllers::SetAxis(0, PadAxis::LeftX, c.raw);
        GameControllers::BeginFrame();
        EXPECT_NEAR(GameControllers::GetAxis(PadAxis::LeftX), c.read, 1e-5f) << c.raw;
    }
}

TEST_F(GameControllersTest, TwoPadsMergeAndAnUnpluggedPadLetsGo) {
    GameControllers::Connected(1);
    GameControllers::Connected(2);
    GameControllers::SetAxis(1, PadAxis::RightTrigger, 0.3f);
    GameControllers::SetAxis(2, PadAxis::RightTrigger, 0.9f);
    GameControllers::SetButton(2, PadButton::A, true);
    GameControllers::BeginFrame();
    // The stronger pad has to win; averaging 0.3 and 0.9 could not get past 0.85.
    EXPECT_GT(GameControllers::GetAxis(PadAxis::RightTrigger), 0.85f);
    EXPECT_TRUE(GameControllers::GetButton(PadButton::A));
    // No release event is sent for A, so unplugging alone must produce the button-up seen below.
    GameControllers::Disconnected(2);
    GameControllers::BeginFrame();
    EXPECT_LT(GameControllers::GetAxis(PadAxis::RightTrigger), 0.3f);
    EXPECT_FALSE(GameControllers::GetButton(PadButton::A));
    EXPECT_TRUE(GameControllers::GetButtonUp(PadButton::A));
    EXPECT_EQ(GameControllers::count(), 1);
}

TEST_F(GameControllersTest, StartAsksForThePauseOncePerPressEvenWhenTappedBetweenFrames) {
    int requests = 0;
    auto subscription = GameControllers::OnPauseRequested.Listen([&] { ++requests; });
    GameControllers::Connected(0);
    // Press and release arrive before one BeginFrame. The button is up again by then, so comparing
    // only its state between frames would miss the tap.
    GameControllers::SetButton(0, PadButton::Start, true);
    GameControllers::SetButton(0, PadButton::Start, false);
    GameControllers::BeginFrame();
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(GameControllers::GetButtonDown(PadButton::Start));
    // An idle frame ends the tap, so the next press counts as a new one.
    GameControllers::BeginFrame();
    GameControllers::SetButton(0, PadButton::Start, true);
    for (int i = 0; i < 3; ++i) GameControllers::BeginFrame();
    EXPECT_EQ(requests, 2) << "held, it asks once";
}

TEST_F(GameControllersTest, TheEmulatedPhoneLeansWithTheKeysAndStickAndKeepsALeanItWasGiven) {
    using Engine::Accelerometer;
    ASSERT_TRUE(Accelerometer::IsEmulated());
    EXPECT_EQ(Accelerometer::acceleration(), (Engine::Vector3{0.0f, -1.0f, 0.0f}));
    Accelerometer::SetLean(15.0f);
    Accelerometer::Update(0.1f);
    EXPECT_FLOAT_EQ(Accelerometer::EmulatedLean(), 15.0f) << "no key: the autopilot's lean stays";
    Engine::Input::PressKey(Engine::KeyCode::D);
    Engine::Input::BeginFrame();
    Accelerometer::Update(0.1f);
    // The result holds nothing of the 15 degrees set earlier: a key's lean replaces the given one.
    EXPECT_FLOAT_EQ(Accelerometer::EmulatedLean(), Accelerometer::leanDegreesPerSecond * 0.1f);
    Accelerometer::Update(1.0f);
    EXPECT_FLOAT_EQ(Accelerometer::EmulatedLean(), Accelerometer::maxLeanDegrees);
    const Engine::Vector3 g = Accelerometer::acceleration();
    EXPECT_GT(g.x, 0.0f);
    // Leaning only turns gravity, so the reading keeps a length of 1.
    EXPECT_NEAR(g.x * g.x + g.y * g.y, 1.0f, 1e-5f);
    Engine::Input::ReleaseKey(Engine::KeyCode::D);
    Engine::Input::BeginFrame();
    Accelerometer::Update(1.0f);
    EXPECT_FLOAT_EQ(Accelerometer::EmulatedLean(), 0.0f) << "let go, the phone comes back upright";

    GameControllers::Connected(0);
    GameControllers::SetAxis(0, PadAxis::LeftX, -1.0f);
    // Input::BeginFrame is enough here; it makes the pad's stick readable too.
    Engine::Input::BeginFrame();
    Accelerometer::Update(1.0f);
    EXPECT_FLOAT_EQ(Accelerometer::EmulatedLean(), -Accelerometer::maxLeanDegrees);

    // A real reading ends the emulation and is returned unchanged, even with the stick still held
    // left.
    Accelerometer::SetReading({0.5f, -0.8f, 0.0f});
    EXPECT_FALSE(Accelerometer::IsEmulated());
    EXPECT_EQ(Accelerometer::acceleration(), (Engine::Vector3{0.5f, -0.8f, 0.0f}));
}

}  // namespace
