/*
 * Plays races through the shared race fixture and reads the clock that ends a time attack. Three
 * tests start that mode and let the countdown finish before they move time, because the clock
 * holds its full 100 seconds when play begins. Elapsed time is then compared with the clock and
 * the game state, and the last test checks that other modes leave the clock at zero.
 */
#include "game/scoring/time_attack_controller.h"

#include <gtest/gtest.h>

#include "tests/game/flow/race_test_support.h"

namespace Korvane {
namespace {

using TimeAttackControllerTest = RaceTest::RaceFixture;

TEST_F(TimeAttackControllerTest, EndsTheRaceHundredSecondsAfterTheCountdown) {
    StartRace(GameMode::TimeAttack);
    RunToPlaying();
    auto* clock = TimeAttackController::Instance();
    EXPECT_TRUE(clock->IsCounting());
    EXPECT_FLOAT_EQ(clock->TimeLeft(), 100.0f);
    // Stopping at 99.9 s and then adding 0.2 s puts the checks on either side of the 100 s limit,
    // so the test does not depend on the exact frame in which the clock runs out.
    Seconds(99.9);
    EXPECT_EQ(Race()->CurrentGameState(), GameState::Playing);
    Seconds(0.2);
    EXPECT_EQ(Race()->CurrentGameState(), GameState::GameOver);
    EXPECT_FALSE(clock->IsCounting());
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
}

TEST_F(TimeAttackControllerTest, PausingStopsTheClock) {
    StartRace(GameMode::TimeAttack);
    RunToPlaying();
    Seconds(10.0);
    auto* clock = TimeAttackController::Instance();
    const float left = clock->TimeLeft();
    EXPECT_NEAR(left, 90.0f, 0.05f);
    Engine::Time::SetTimeScale(0.0f);
    // 200 s is twice the full time, so a clock that ignored the time scale would end the race
    // here.
    Seconds(200.0);
    EXPECT_EQ(clock->TimeLeft(), left);
    EXPECT_EQ(Race()->CurrentGameState(), GameState::Playing);
    Engine::Time::SetTimeScale(1.0f);
    Seconds(left - 0.1);
    EXPECT_EQ(Race()->CurrentGameState(), GameState::Playing);
    Seconds(0.2);
    EXPECT_EQ(Race()->CurrentGameState(), GameState::GameOver);
}

TEST_F(TimeAttackControllerTest, CrashesRespawnWhileTheClockRunsOn) {
    CarController* car = StartRace(GameMode::TimeAttack);
    RunToPlaying();
    Seconds(5.0);
    car->OnCrash.Raise();
    Seconds(3.0);
    EXPECT_EQ(Race()->RespawnCount(), 1);
    // 100 - 5 - 3 = 92: the seconds spent on the crash and respawn are charged to the player.
    EXPECT_NEAR(TimeAttackController::Instance()->TimeLeft(), 92.0f, 0.05f);
    EXPECT_EQ(Race()->CurrentGameState(), GameState::Playing);
}

TEST_F(TimeAttackControllerTest, ClockNeverStartsInTheOtherModes) {
    for (GameMode mode : {GameMode::FreeRoaming, GameMode::NormalDrive}) {
        SetUp();
        StartRace(mode);
        RunToPlaying();
        Seconds(1.0);
        EXPECT_FALSE(TimeAttackController::Instance()->IsCounting()) << ToString(mode);
        EXPECT_EQ(TimeAttackController::Instance()->TimeLeft(), 0.0f) << ToString(mode);
        TearDown();
    }
}

}  // namespace
}  // namespace Korvane
