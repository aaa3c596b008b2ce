/*
 * Runs rewarded videos through an ads controller and checks when the reward callback is called. A
 * test picks the delay, length or outcome in the settings, steps the runtime until the video is
 * ready, hands over a button with its reward and starts the video by a click or a direct call. The
 * order matters, since readiness counts at the moment a button is set up and again at the moment a
 * video is asked for. The last test reads such settings from JSON.
 */
#include "game/services/ads_controller.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "tests/game/game_test.h"

namespace Korvane {
namespace {

class AdsControllerTest : public Testing::GameTest {
protected:
    AdsController* MakeAds(RewardedVideoSettings settings) {
        Engine::GameObject* go = Engine::GameObject::Create("Ads");
        auto* ads = go->AddComponent<AdsController>();
        ads->Initialize(settings);
        return ads;
    }
    static Engine::Button* MakeButton(const char* name) { return Engine::GameObject::Create(name)->AddComponent<Engine::Button>(); }
    // Turns seconds into steps of 0.02 s, 50 to the second. Adding 0.5 before the cast rounds to
    // the nearest step, so 1.1 s gives 55 steps even if the product comes out slightly below 55.
    static void RealSeconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 50.0 + 0.5); ++i) Engine::Runtime::Step(0.02);
    }
};

TEST_F(AdsControllerTest, AButtonSetUpBeforeTheVideoIsReadyStaysDisabled) {
    RewardedVideoSettings settings;
    settings.readyDelaySeconds = 1.0f;
    AdsController* ads = MakeAds(settings);
    Engine::Button* early = MakeButton("Early");
    // Set up at 0 s with a delay of 1 s, the button starts disabled, and the video becoming ready
    // does not enable it afterwards. A button set up after that moment is enabled.
    ads->SetupRewardedButton(early, [] {});
    RealSeconds(1.1);
    EXPECT_TRUE(ads->RewardedAdReady());
    EXPECT_FALSE(early->interactable);
    Engine::Button* late = MakeButton("Late");
    ads->SetupRewardedButton(late, [] {});
    EXPECT_TRUE(late->interactable);
}

TEST_F(AdsControllerTest, NothingPlaysUntilThePlayerPresses) {
    RewardedVideoSettings settings;
    settings.readyDelaySeconds = 0.0f;
    AdsController* ads = MakeAds(settings);
    int rewards = 0;
    RealSeconds(0.1);
    Engine::Button* button = MakeButton("Video");
    ads->SetupRewardedButton(button, [&] { ++rewards; });
    RealSeconds(10);
    EXPECT_FALSE(ads->Service()->IsShowing());
    button->Click();
    EXPECT_TRUE(ads->Service()->IsShowing());
    // The extra 0.1 s is five steps and carries the run past the end of the video, whatever its
    // default length is.
    RealSeconds(settings.durationSeconds + 0.1);
    EXPECT_FALSE(ads->Service()->IsShowing());
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdsControllerTest, OnlyAFinishedVideoRewards) {
    struct Case {
        const char* name;
        ForcedVideoOutcome forced;
        bool playerSkips;
        int rewards;
    } cases[] = {
        {"finished", ForcedVideoOutcome::None, false, 1},
        {"skipped by the player", ForcedVideoOutcome::None, true, 0},
        {"forced skip", ForcedVideoOutcome::Skipped, false, 0},
        {"forced failure", ForcedVideoOutcome::Failed, false, 0},
    };
    for (const Case& c : cases) {
        // A fresh runtime and scene keep a video or reward of one case out of the next.
        Testing::FreshRuntime();
        Engine::SceneManager::LoadScene(0);
        RewardedVideoSettings settings;
        settings.readyDelaySeconds = 0.0f;
        settings.durationSeconds = 2.0f;
        settings.forcedOutcome = c.forced;
        AdsController* ads = MakeAds(settings);
        RealSeconds(0.1);
        int rewards = 0;
        // A null button is accepted: the call still registers the reward that ShowRewardedVideo
        // pays out.
        ads->SetupRewardedButton(nullptr, [&] { ++rewards; });
        ads->ShowRewardedVideo();
        if (c.playerSkips) {
            // The skip comes 0.5 s into a 2 s video, so it lands while the video is showing. The
            // 2.5 s that follow would be enough for a whole video, which shows that a skipped one
            // does not pay later.
            RealSeconds(0.5);
            ads->Service()->Skip();
        }
        RealSeconds(2.5);
        EXPECT_EQ(rewards, c.rewards) << c.name;
        EXPECT_FALSE(ads->Service()->IsShowing()) << c.name;
    }
}

TEST_F(AdsControllerTest, ASecondScreensRewardReplacesTheFirst) {
    RewardedVideoSettings settings;
    settings.readyDelaySeconds = 0.0f;
    AdsController* ads = MakeAds(settings);
    RealSeconds(0.1);
    int first = 0, second = 0;
    ads->SetupRewardedButton(MakeButton("First"), [&] { ++first; });
    // The controller keeps one reward at a time. This second setup replaces the first, so the
    // video pays the screen that was set up last.
    ads->SetupRewardedButton(MakeButton("Second"), [&] { ++second; });
    ads->ShowRewardedVideo();
    RealSeconds(settings.durationSeconds + 0.1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(AdsControllerTest, AVideoAskedForBeforeItIsReadyFails) {
    RewardedVideoSettings settings;
    settings.readyDelaySeconds = 5.0f;
    AdsController* ads = MakeAds(settings);
    int rewards = 0;
    ads->SetupRewardedButton(nullptr, [&] { ++rewards; });
    ads->ShowRewardedVideo();
    EXPECT_FALSE(ads->Service()->IsShowing());
    // Waiting past the 5 s delay shows that the early request is dropped and not kept until the
    // video is ready.
    RealSeconds(6);
    EXPECT_EQ(rewards, 0);
}

TEST(RewardedVideoSettingsTest, BadFieldsKeepTheirDefaults) {
    // Fields are judged one by one: a delay of -1 and an outcome of "maybe" fall back to the
    // defaults, while the valid duration of 3 beside them is kept.
    const auto read = ReadRewardedVideoSettings(nlohmann::json::parse(
        R"({"rewardedVideo":{"readyDelaySeconds":-1,"durationSeconds":3,"forceOutcome":"maybe","sponsorName":""}})"));
    const RewardedVideoSettings defaults;
    EXPECT_EQ(read.readyDelaySeconds, defaults.readyDelaySeconds);
    EXPECT_EQ(read.durationSeconds, 3.0f);
    EXPECT_EQ(read.forcedOutcome, ForcedVideoOutcome::None);
    EXPECT_EQ(read.sponsorName, defaults.sponsorName);
    EXPECT_EQ(ReadRewardedVideoSettings(nlohmann::json::parse(R"({"rewardedVideo":{"forceOutcome":"failed"}})")).forcedOutcome,
              ForcedVideoOutcome::Failed);
}

}  // namespace
}  // namespace Korvane
