/*
 * Feeds key presses into a running free-roaming race and checks that they reach the car. Keys go
 * in through the input system, hold or click the on-screen controls, and those drive the car, so
 * the tests can look at either end. FrameWith advances the race one frame of 1/30 s at a time, and
 * the first 150 frames, 5 s, carry it past the countdown. Key state is global, so both tests reset
 * it before driving and again at the end.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "game/hud/gameplay_input.h"
#include "game/hud/hold_button.h"
#include "game/vehicle/car_controller.h"
#include "tests/game/flow/race_test_support.h"

namespace Korvane {
namespace {

class KeyboardControlsTest : public RaceTest::RaceFixture {};

// One frame with the given keys held, as the window would report them.
void FrameWith(std::initializer_list<Engine::KeyCode> keys) {
    // The keys go down before BeginFrame so that this very step sees them, and come up after it. A
    // key left out of the next call therefore counts as released there.
    for (auto k : keys) Engine::Input::PressKey(k);
    Engine::Input::BeginFrame();
    Engine::Runtime::Step(1.0 / 30);
    for (auto k : keys) Engine::Input::ReleaseKey(k);
}

TEST_F(KeyboardControlsTest, ArrowKeysDriveTheCarThroughTheRaceInput) {
    CarController* car = StartRace(GameMode::FreeRoaming);
    ASSERT_NE(car, nullptr);
    Engine::Input::Reset();
    for (int i = 0; i < 150; ++i) FrameWith({});  // past the countdown
    for (int i = 0; i < 90; ++i) FrameWith({Engine::KeyCode::Up});
    const float fast = car->CurrentSpeed();
    EXPECT_GT(fast, 40.0f) << "gas held for 3 s";
    const float x = car->transform()->position().x;
    for (int i = 0; i < 30; ++i) FrameWith({Engine::KeyCode::Up, Engine::KeyCode::Right});
    EXPECT_GT(car->transform()->position().x, x + 0.2f) << "steering right moves the car right";
    // Gas and steering are left out here, so they end as the two seconds of braking begin.
    for (int i = 0; i < 60; ++i) FrameWith({Engine::KeyCode::Down});
    EXPECT_LT(car->CurrentSpeed(), fast) << "the brake slows it";
    Engine::Input::Reset();
}

TEST_F(KeyboardControlsTest, KeysHoldTheOnScreenControlsAndTheShiftKeysClickTheGearButtons) {
    // The turn buttons and the gear buttons are both on screen only with button steering and
    // manual gears.
    UserData::SetSteering(SteeringType::Buttons);
    UserData::SetAutoChangeGears(false);
    CarController* car = StartRace(GameMode::FreeRoaming);
    Engine::Input::Reset();
    for (int i = 0; i < 150; ++i) FrameWith({});
    GameplayInput* input = GameplayInput::Instance();
    FrameWith({Engine::KeyCode::Space, Engine::KeyCode::A});
    EXPECT_TRUE(input->gasButton->HeldBy(HoldSource::Keyboard));
    EXPECT_TRUE(input->TurnLeftButton()->HeldBy(HoldSource::Keyboard));
    // One frame does two jobs: Space and A are no longer down, so the gas and the turn button let
    // go, and the left shift key moves the car from gear 0 to 1.
    FrameWith({Engine::KeyCode::LeftShift});
    EXPECT_FALSE(input->gasButton->Holding());
    EXPECT_FALSE(input->TurnLeftButton()->Holding());
    EXPECT_EQ(car->CurrentGear(), 1);
    // The right shift key goes the other way, back to gear 0.
    FrameWith({Engine::KeyCode::RightShift});
    EXPECT_EQ(car->CurrentGear(), 0);
    Engine::Input::Reset();
}

}  // namespace
}  // namespace Korvane
