/*
 * Checks how buttons and tilt turn into steering and throttle. The tilt curve is a static function
 * and is tested alone; the other tests start a free roaming race, run it until play begins and
 * then feed input to the GameplayInput instance. Steering and gear settings come from the profile,
 * so a test that depends on them sets them before the race starts.
 */
#include "game/hud/gameplay_input.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/vehicle/gear_changer.h"
#include "tests/game/flow/race_test_support.h"

namespace Korvane {
namespace {

TEST(GameplayInputTiltTest, DeadZoneLimitAndSign) {
    struct Case {
        float degrees, expected;
    };
    // The dead zone of 2 degrees is subtracted, not just skipped, so steering grows from 0 without
    // a jump: 30 gives 28. The result is capped at 60, first reached at 62 degrees, and negative
    // angles mirror the positive ones.
    const Case cases[] = {{0.0f, 0.0f},   {1.9f, 0.0f},   {-1.9f, 0.0f},  {2.0f, 0.0f},   {30.0f, 28.0f},
                          {-30.0f, -28.0f}, {62.0f, 60.0f}, {100.0f, 60.0f}, {-100.0f, -60.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(GameplayInput::TiltSteering(c.degrees), c.expected) << c.degrees;
}

class GameplayInputTest : public RaceTest::RaceFixture {};

TEST_F(GameplayInputTest, TurnButtonRampsToItsLimitAndDropsOnRelease) {
    UserData::SetSteering(SteeringType::Buttons);
    StartRace(GameMode::FreeRoaming);
    RunToPlaying();
    GameplayInput* input = GameplayInput::Instance();
    input->HoldSteer(1);
    // Each frame adds 0.2 until the limit of 0.7 cuts the fourth step short.
    const float expected[] = {0.2f, 0.4f, 0.6f, 0.7f, 0.7f};
    for (float value : expected) {
        Frames(1);
        EXPECT_NEAR(input->LeftRightInput(), value, 1e-5f);
        EXPECT_TRUE(input->IsSteering());
    }
    input->HoldSteer(0);
    Frames(1);
    EXPECT_EQ(input->LeftRightInput(), 0.0f);
    EXPECT_FALSE(input->IsSteering());
}

TEST_F(GameplayInputTest, ChangingTheSteeringOrGearSettingRelaysTheGearChangersAtOnce) {
    UserData::SetSteering(SteeringType::Buttons);
    UserData::SetAutoChangeGears(false);
    StartRace(GameMode::FreeRoaming);
    RunToPlaying();
    GameplayInput* input = GameplayInput::Instance();
    ASSERT_TRUE(input->buttonsGearChanger && input->buttonsTouchGearChanger);
    struct Case {
        SteeringType steering;
        bool autoGears;
        bool buttonsChanger, tiltChanger;
    };
    // Each row changes one setting from the row before, the first starting from buttons with
    // manual gears. No frame runs before the checks, so the setters themselves must update the
    // changers; automatic gears hide both.
    for (const Case& c : {Case{SteeringType::Tilt, false, false, true}, Case{SteeringType::Tilt, true, false, false},
                          Case{SteeringType::Buttons, true, false, false}, Case{SteeringType::Buttons, false, true, false}}) {
        UserData::SetSteering(c.steering);
        UserData::SetAutoChangeGears(c.autoGears);
        EXPECT_EQ(input->buttonsGearChanger->gameObject()->activeSelf(), c.buttonsChanger) << static_cast<int>(c.steering) << c.autoGears;
        EXPECT_EQ(input->buttonsTouchGearChanger->gameObject()->activeSelf(), c.tiltChanger) << static_cast<int>(c.steering) << c.autoGears;
    }
}

TEST_F(GameplayInputTest, GasPressIsAnnouncedBeforeTheCarAccelerates) {
    CarController* car = StartRace(GameMode::FreeRoaming);
    RunToPlaying();
    GameplayInput* input = GameplayInput::Instance();
    // Stays at -1 if the event never comes, which fails the check as well.
    float accelWhenAnnounced = -1.0f;
    input->OnGasPressed.Subscribe([&] { accelWhenAnnounced = car->AccelInput(); });
    input->PressGas(true);
    EXPECT_EQ(accelWhenAnnounced, 0.0f);
    EXPECT_EQ(car->AccelInput(), 1.0f);
    input->PressGas(false);
    EXPECT_EQ(car->AccelInput(), 0.0f);
}

TEST_F(GameplayInputTest, TiltSteersEveryPhysicsStep) {
    UserData::SetSteering(SteeringType::Tilt);
    CarController* car = StartRace(GameMode::FreeRoaming);
    RunToPlaying();
    GameplayInput::Instance()->PressGas(true);
    // Gives the car speed first, so that turning also moves it sideways.
    Seconds(2.0);
    const float x = car->transform()->position().x;
    // Well outside the dead zone; a positive angle has to turn the car towards larger x.
    GameplayInput::Instance()->SetTiltAngle(20.0f);
    Seconds(1.0);
    EXPECT_GT(car->CurrentYAngle(), 0.0f);
    EXPECT_GT(car->transform()->position().x, x);
}

}  // namespace
}  // namespace Korvane
