/*
 * Checks how driven distance, trick points and the incentive bar make up the score, and how
 * OnGameOver turns it into coins and a stored record. The race is started but stays in its intro
 * while the tests call the score controller themselves: UpdateScore stands for one physics step,
 * AddScore for points awarded at once. The incentive bar depends on the speed passed in and on
 * where the car actually is, so those tests move the car first. OnGameOver follows the scoring,
 * since it pays the funds and settles the record.
 */
#include "game/scoring/score_controller.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "game/flow/game_modes_extensions.h"
#include "game/vehicle/sound_effects.h"
#include "tests/game/flow/race_test_support.h"

namespace Korvane {
namespace {

// The score is driven directly while the race sits in its countdown, so the car's own reports stay out.
class ScoreControllerTest : public RaceTest::RaceFixture {
protected:
    ScoreController* Start(GameMode mode, RoadType road = RoadType::Highway) {
        car = StartRace(mode, road);
        Frames(1);
        // EXPECT and not ASSERT, as an ASSERT can't be used in a function that returns a value.
        EXPECT_EQ(Race()->CurrentGameState(), GameState::IntroCinematic);
        return ScoreController::Instance();
    }
    // Negative x lies on the opposite carriageway, positive x on the own one.
    void PutCarAt(float x) { car->transform()->SetPosition({x, 0.0f, 10.0f}); }

    CarController* car = nullptr;
};

TEST_F(ScoreControllerTest, FreeRoamingScoresAndPaysNothing) {
    UserData::SetFunds(500);
    // Non-zero starting values, so that an unwanted payout or record would show as a change.
    GameModesExtensions::SetRecord(GameMode::FreeRoaming, 7);
    ScoreController* score = Start(GameMode::FreeRoaming);
    PutCarAt(-5.0f);
    for (int i = 0; i < 1000; ++i) score->UpdateScore(2.0f, 150.0f);
    score->AddScore(500.0f, true);
    score->AddScore(500.0f);
    score->OnGameOver();

    EXPECT_EQ(score->Score(), 0.0);
    EXPECT_EQ(score->IncentiveProgress(), 0.0f);
    EXPECT_EQ(score->EarnedFunds(), 0);
    EXPECT_EQ(UserData::Funds(), 500);
    EXPECT_EQ(GameModesExtensions::GetRecord(GameMode::FreeRoaming), 7);
}

TEST_F(ScoreControllerTest, ThousandPointsPaySixteenCoins) {
    UserData::SetFunds(500);
    ScoreController* score = Start(GameMode::NormalDrive);
    score->AddScore(1000.0f);
    score->OnGameOver();
    // 1000 x single-precision 0.009 is 8.9999996: 8 coins, doubled.
    EXPECT_EQ(score->EarnedFunds(), 16);
    EXPECT_EQ(UserData::Funds(), 516);

    // Pays the same 16 coins once more: 516 + 16 = 532.
    score->DoubleFundsEarnedAndApply();
    EXPECT_EQ(score->EarnedFunds(), 32);
    EXPECT_EQ(UserData::Funds(), 532);
}

TEST_F(ScoreControllerTest, CoinsChimeOnlyWhenTheRunPaysSome) {
    // 50 points x 0.009 is 0.45, which truncates to no coins, so there is nothing to chime for.
    struct Case {
        GameMode mode;
        float points;
        bool chime;
    } cases[] = {{GameMode::NormalDrive, 1000.0f, true}, {GameMode::NormalDrive, 50.0f, false}, {GameMode::FreeRoaming, 1000.0f, false}};
    for (const Case& c : cases) {
        SetUp();
        ScoreController* score = Start(c.mode);
        auto* sounds = Engine::GameObject::Create("Sound Effects")->AddComponent<SoundEffects>();
        score->AddScore(c.points);
        score->OnGameOver();
        // A negative index means no voice has played, so it must be tested before VoiceAt is
        // called.
        const bool chimed = sounds->LastVoice() >= 0 && sounds->VoiceAt(sounds->LastVoice()).clip == "Coins";
        EXPECT_EQ(chimed, c.chime) << static_cast<int>(c.mode) << " " << c.points;
        TearDown();
    }
}

TEST_F(ScoreControllerTest, DistanceScoreIsSinglePrecisionAccumulatedInDouble) {
    ScoreController* score = Start(GameMode::NormalDrive);
    double expected = 0.0;
    for (int i = 0; i < 1000; ++i) {
        const float amount = 0.0137f * static_cast<float>(i % 7 + 1);
        const float speed = 97.3f + static_cast<float>(i % 5);
        score->UpdateScore(amount, speed);
        // The product is formed in float in this order and only then widened; the exact comparison
        // below could fail with another order or with doubles.
        expected += static_cast<double>(amount * speed / 1000.0f * 1.0f);
    }
    EXPECT_EQ(score->Score(), expected);
}

TEST_F(ScoreControllerTest, IncentiveAlternatesDoubleScoreThenCoins) {
    UserData::SetFunds(1000);
    ScoreController* score = Start(GameMode::NormalDrive);
    PutCarAt(-5.0f);
    // Just over half the top speed, since exactly half doesn't fill the bar.
    const float fast = car->TopSpeed() / 2.0f + 1.0f;

    auto fillBar = [&] {
        const ScoreIncenitiveType before = score->CurrentIncentiveType();
        int steps = 0;
        // Filling the bar switches the incentive type, which ends the loop; the cap of 2000 steps
        // keeps a bar that stands still from hanging the test.
        while (score->CurrentIncentiveType() == before && steps < 2000) {
            score->UpdateScore(0.0f, fast);
            ++steps;
        }
        return steps;
    };

    // 0.07 per second of physics steps: about 14.3 s, 715 steps of 0.02 s.
    EXPECT_NEAR(fillBar(), 715, 1);
    EXPECT_EQ(score->ScoreMultiplyer(), 2.0f);
    EXPECT_EQ(score->IncentiveProgress(), 0.0f);
    EXPECT_EQ(score->incentiveText, "100<sprite=0>");  // 5 % of 1000 is 50, raised to the minimum
    EXPECT_EQ(score->EarnedFunds(), 0);

    const double before = score->Score();
    score->UpdateScore(1.0f, 100.0f);
    // 1 x 100 / 1000 is 0.1, doubled by the multiplier.
    EXPECT_NEAR(score->Score() - before, 0.2, 1e-6);

    EXPECT_NEAR(fillBar(), 715, 1);
    EXPECT_EQ(score->EarnedFunds(), 100);
    EXPECT_EQ(score->ScoreMultiplyer(), 2.0f);
    EXPECT_EQ(score->incentiveText, "x2 <sprite=1>");
    EXPECT_EQ(score->CurrentIncentiveType(), ScoreIncenitiveType::DoubleScore);

    // The doubling stacks: the second one turns 2 into 4.
    fillBar();
    EXPECT_EQ(score->ScoreMultiplyer(), 4.0f);
}

TEST_F(ScoreControllerTest, IncentiveBarPausesUnlessFastAgainstTraffic) {
    struct Case {
        const char* what;
        float x;
        float speedOverHalfTop;  // km/h above (+) or below (-) half the top speed
        float expected;
    };
    const Case cases[] = {
        {"fast on the opposite carriageway", -5.0f, 1.0f, 100 * 0.02f * 0.07f},
        {"exactly half the top speed", -5.0f, 0.0f, 0.0f},
        {"slow on the opposite carriageway", -5.0f, -10.0f, 0.0f},
        {"fast on the own carriageway", 5.0f, 50.0f, 0.0f},
    };
    ScoreController* score = Start(GameMode::NormalDrive);
    for (const Case& c : cases) {
        // The rows share one score controller, so progress from the row before is cleared.
        score->SetIncentiveProgress(0.0f);
        PutCarAt(c.x);
        // 100 steps are 2 s; at 0.07 per second the bar reaches 0.14 in the one row that
        // qualifies.
        for (int i = 0; i < 100; ++i) score->UpdateScore(0.5f, car->TopSpeed() / 2.0f + c.speedOverHalfTop);
        EXPECT_NEAR(score->IncentiveProgress(), c.expected, 1e-4f) << c.what;
        EXPECT_EQ(score->incentiveFillAmount, score->IncentiveProgress()) << c.what;
    }
}

TEST_F(ScoreControllerTest, RecordIsReplacedOnlyByAHigherScore) {
    struct Case {
        int record;
        float score;
        int expected;
    };
    // An equal score keeps the record, and a new record drops its fraction: 1000.75 over 999 is
    // stored as 1000.
    const Case cases[] = {{1000, 1000.0f, 1000}, {1000, 999.5f, 1000}, {999, 1000.75f, 1000}, {0, 12.5f, 12}};
    for (const Case& c : cases) {
        SetUp();
        GameModesExtensions::SetRecord(GameMode::NormalDrive, c.record);
        ScoreController* score = Start(GameMode::NormalDrive);
        score->AddScore(c.score);
        score->OnGameOver();
        EXPECT_EQ(GameModesExtensions::GetRecord(GameMode::NormalDrive), c.expected) << c.record << " vs " << c.score;
        TearDown();
    }
}

TEST_F(ScoreControllerTest, TheSaveThatPaysTheRaceAlsoStoresItsNewRecord) {
    ScoreController* score = Start(GameMode::TimeAttack);
    score->AddScore(9850.0f);
    score->OnGameOver();
    // Nothing saves after the payout: the settings store must hold the record already.
    EXPECT_EQ(Engine::Settings().GetInt(SettingsKeys::kTimeAttackRecord, -1), 9850);
}

TEST_F(ScoreControllerTest, TrickPointsCarryTheRoadBonusWhenAsked) {
    struct Case {
        RoadType road;
        double withBonus;
    };
    const Case cases[] = {{RoadType::Highway, 200.0},
                          {RoadType::HighwayTwoLanes, 220.0},
                          {RoadType::SingleLaneTwoLanes, 240.0},
                          {RoadType::HighwayNight, 260.0}};
    for (const Case& c : cases) {
        SetUp();
        ScoreController* score = Start(GameMode::TimeAttack, c.road);
        // The flag applies the road bonus: 200 x 1.3 = 260 on HighwayNight. The second call leaves
        // it out and adds a plain 200, giving 460.
        score->AddScore(200.0f, true);
        EXPECT_EQ(score->Score(), c.withBonus) << ToString(c.road);
        score->AddScore(200.0f);
        EXPECT_EQ(score->Score(), c.withBonus + 200.0) << ToString(c.road);
        TearDown();
    }
}

}  // namespace
}  // namespace Korvane
