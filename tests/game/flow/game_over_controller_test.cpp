/*
 * Ends a race with a chosen score and follows the results screen over it: the count-up of the
 * figures, the rewarded video that doubles the coins, and the ways out to the viewer, a new race
 * or the garage. EndRace sets up the race and returns the screen, and the tests then step to
 * moments counted from when it appeared. Funds start at 1000 and a score of 1000 earns 16 coins,
 * so 1016 means paid once and 1032 paid twice.
 */
#include "game/flow/game_over_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/profile/game_modes_extensions.h"
#include "game/scoring/score_controller.h"
#include "game/services/ads_controller.h"
#include "game/shared/race_state.h"
#include "game/shared/scene_names.h"
#include "game/ui/sponsor_card.h"
#include "tests/game/flow/race_test_support.h"

namespace Korvane {
namespace {

// A normal-drive race ended by hand with the points given, and the results screen over it.
class GameOverControllerTest : public RaceTest::RaceFixture {
protected:
    static constexpr float kVideoSeconds = 1.0f;

    void SetUp() override {
        RaceFixture::SetUp();
        Engine::GameObject* services = Engine::GameObject::Create("Services");
        // The services have to outlive the scene loads that follow, since the race and the results
        // screen come up after this.
        Engine::GameObject::DontDestroyOnLoad(services);
        services->AddComponent<SponsorCardPresenter>();
        ads = services->AddComponent<AdsController>();
        // No delay before a video is ready, so the button can be pressed as soon as a test wants
        // it.
        video.readyDelaySeconds = 0.0f;
        video.durationSeconds = kVideoSeconds;
    }

    GameOverController* EndRace(float points) {
        // The video settings are handed over here and not in SetUp, so a test that wants another
        // outcome has to change `video` before it calls EndRace.
        ads->Initialize(video);
        UserData::SetFunds(1000);
        StartRace(GameMode::NormalDrive);
        Frames(1);
        ScoreController::Instance()->AddScore(points);
        Race()->GameOver();
        // The screen comes up some steps after the race ends. After three tries the result is
        // null, which the tests check before they use it.
        for (int i = 0; i < 3 && !Screen(); ++i) RealSeconds(0.02);
        shownAt = Engine::Time::realtimeAsDouble();
        return Screen();
    }
    static GameOverController* Screen() { return Engine::FindObjectOfType<GameOverController>(); }
    static void RealSeconds(double s) {
        // The half added before the cast rounds to the nearest step, so 0.3 s is 15 steps even
        // when the product comes out just below 15.
        for (int i = 0; i < static_cast<int>(s * 50.0 + 0.5); ++i) Engine::Runtime::Step(0.02);
    }
    // Takes a moment on the screen's own clock, not a duration: Until(2.2) after Until(1.9) runs
    // 0.3 s. A moment already past runs no steps.
    void Until(double secondsSinceShown) { RealSeconds(secondsSinceShown - (Engine::Time::realtimeAsDouble() - shownAt)); }
    // A missing label gives a text that no check expects, so the comparison fails with a readable
    // message and no null is followed.
    static std::string TextOf(const Engine::Ref<Engine::Text>& label) { return label ? label->text : "<no label>"; }

    AdsController* ads = nullptr;
    RewardedVideoSettings video;
    double shownAt = 0.0;
};

TEST_F(GameOverControllerTest, TheFiguresCountUpOneAfterAnother) {
    GameOverController* screen = EndRace(1000.0f);
    ASSERT_TRUE(screen);
    Until(1.9);
    EXPECT_EQ(TextOf(screen->scoreText), "0 <sprite=1>");
    EXPECT_EQ(TextOf(screen->fundsText), "0 <sprite=0>");
    Until(2.2);
    // stoi stops at the blank before the sprite tag, so only the number is read.
    const int midway = std::stoi(TextOf(screen->scoreText));
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 1000);
    EXPECT_EQ(TextOf(screen->recordText), "0") << "the record starts 2.3 s in";
    Until(4.0);
    EXPECT_EQ(TextOf(screen->scoreText), "1000 <sprite=1>");
    EXPECT_EQ(TextOf(screen->recordText), "1000");
    EXPECT_EQ(TextOf(screen->fundsText), "16 <sprite=0>");
    EXPECT_NE(TextOf(screen->distanceText).find(" km <sprite=3>"), std::string::npos);
}

TEST_F(GameOverControllerTest, AScoreOfZeroCountsNothing) {
    GameOverController* screen = EndRace(0.0f);
    ASSERT_TRUE(screen);
    // One moment before the score would start counting, one while it would be running and one
    // after it has ended.
    for (double t : {0.5, 2.5, 4.0}) {
        Until(t);
        EXPECT_EQ(TextOf(screen->scoreText), "0 <sprite=1>") << t;
        EXPECT_EQ(TextOf(screen->fundsText), "0 <sprite=0>") << t;
    }
}

TEST_F(GameOverControllerTest, AWatchedVideoPaysTheCoinsOnceMore) {
    GameOverController* screen = EndRace(1000.0f);
    ASSERT_TRUE(screen);
    Until(4.0);
    // The coins of the race are in the account before any video is watched; the reward adds the
    // same 16 again.
    ASSERT_EQ(UserData::Funds(), 1016);
    Engine::Button* button = screen->rewardedAdButton.Get();
    ASSERT_TRUE(button && button->CanBePressed());
    button->Click();
    EXPECT_TRUE(Engine::GameObject::Find("SponsorCard")) << "the sponsor card is up";
    RealSeconds(kVideoSeconds + 0.1);
    EXPECT_FALSE(Engine::GameObject::Find("SponsorCard"));
    EXPECT_EQ(TextOf(screen->fundsText), "32 <sprite=0>");
    // With the button gone the video cannot be started a second time from the screen.
    EXPECT_FALSE(button->gameObject()->activeSelf());
    EXPECT_EQ(UserData::Funds(), 1032);

    // However the reward is called again, the coins were doubled once.
    ads->OnVideoAdDidFinish(ads->rewardedVideoID, ShowResult::Finished);
    EXPECT_EQ(UserData::Funds(), 1032);
    EXPECT_EQ(ScoreController::Instance()->EarnedFunds(), 32);
}

TEST_F(GameOverControllerTest, AVideoEndedDuringTheCountUpStillShowsTheDoubledCoins) {
    GameOverController* screen = EndRace(1000.0f);
    ASSERT_TRUE(screen);
    Until(3.0);
    // Reported by hand at 3.0 s, before the figures have settled. The count-up began with 16 as
    // its goal and must not write that over the doubled amount.
    screen->OnRewardedAdFinish();
    Until(4.5);
    EXPECT_EQ(TextOf(screen->fundsText), "32 <sprite=0>");
}

TEST_F(GameOverControllerTest, AVideoSkippedOnTheSponsorCardGivesNothing) {
    GameOverController* screen = EndRace(1000.0f);
    ASSERT_TRUE(screen);
    Until(4.0);
    screen->rewardedAdButton->Click();
    // Well inside the one second of video, so the skip comes while the card is still up.
    RealSeconds(0.2);
    Engine::GameObject* skip = Engine::GameObject::Find("SponsorCard/Card/Skip");
    ASSERT_TRUE(skip);
    skip->GetComponent<Engine::Button>()->Click();
    // Waits past the moment when the video would have ended, so that a timer left running after
    // the skip would show up as a payment.
    RealSeconds(kVideoSeconds);
    EXPECT_FALSE(Engine::GameObject::Find("SponsorCard"));
    EXPECT_EQ(UserData::Funds(), 1016);
    EXPECT_EQ(TextOf(screen->fundsText), "16 <sprite=0>");
    // Nothing was paid, so the offer stays open; the button goes only after a reward.
    EXPECT_TRUE(screen->rewardedAdButton->gameObject()->activeSelf());
}

TEST_F(GameOverControllerTest, AFailedVideoGivesNothing) {
    // Has to come before EndRace, which passes the settings on.
    video.forcedOutcome = ForcedVideoOutcome::Failed;
    GameOverController* screen = EndRace(1000.0f);
    ASSERT_TRUE(screen);
    Until(4.0);
    screen->rewardedAdButton->Click();
    EXPECT_FALSE(Engine::GameObject::Find("SponsorCard"));
    // Waits as long as a working video would take, so a late reward would be noticed too.
    RealSeconds(kVideoSeconds + 0.1);
    EXPECT_EQ(UserData::Funds(), 1016);
    EXPECT_EQ(TextOf(screen->fundsText), "16 <sprite=0>");
    EXPECT_TRUE(screen->rewardedAdButton->gameObject()->activeSelf());
}

TEST_F(GameOverControllerTest, WatchReplayHandsTheRaceToTheViewer) {
    int watched = 0;
    // The hook is static and the lambda refers to the local counter, so it must not stay set once
    // this test is over.
    GameOverController::watchReplay = [&] { ++watched; };
    GameOverController* screen = EndRace(10.0f);
    ASSERT_TRUE(screen);
    Engine::GameObject* button = Engine::GameObject::Find("EndCanvas/Results/WatchReplay");
    ASSERT_TRUE(button);
    RealSeconds(4.0);
    button->GetComponent<Engine::Button>()->Click();
    EXPECT_EQ(watched, 1);
    GameOverController::watchReplay = nullptr;
}

TEST_F(GameOverControllerTest, ReplayRunsTheSameRaceAgainWithTheSameCar) {
    GameOverController* screen = EndRace(10.0f);
    ASSERT_TRUE(screen);
    // Kept as a plain pointer to compare identity later: the new race has to take over this very
    // object, not an equal one.
    CarController* car = RaceState::CurrentCar();
    ASSERT_TRUE(car);
    RealSeconds(4.0);
    screen->Replay();
    Frames(3);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), kGameSceneName);
    // The results lie in a scene of their own over the race, so it has to be gone as well as the
    // race restarted.
    EXPECT_FALSE(Engine::SceneManager::GetSceneByName(kEndSceneName));
    ASSERT_TRUE(Race());
    EXPECT_EQ(Race()->CurrentCar(), car);
    EXPECT_NE(Race()->CurrentGameState(), GameState::GameOver);
}

TEST_F(GameOverControllerTest, BackToGarageLetsTheCarGoAndLoadsTheMenu) {
    GameOverController* screen = EndRace(10.0f);
    ASSERT_TRUE(screen);
    // An Engine::Ref turns false when its object is destroyed, which a plain pointer would not
    // show.
    Engine::Ref<CarController> car(RaceState::CurrentCar());
    RealSeconds(4.0);
    screen->BackToGarage();
    // Checked before any further step, so the time scale must be restored by the call itself and
    // not by the menu loading later.
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    RealSeconds(0.6);
    EXPECT_FALSE(car);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), kMenuSceneName);
}

}  // namespace
}  // namespace Korvane
