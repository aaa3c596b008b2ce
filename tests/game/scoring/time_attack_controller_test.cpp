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
    Seconds(99.9);
    EXPECT_EQ(Race()->CurrentGameState(), GameState::Playing);
    Seconds(0.2);
    EXPECT_EQ(Race()->CurrentGameState(), GameState::GameOver);
    EXPECT_FALSE(clock->IsCounting());
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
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
