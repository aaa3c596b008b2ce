// The scene loader and its cover on the virtual clock, the overlay button and the launch marker.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "game/flow/additive_scene_button.h"
#include "game/flow/auto_loader.h"
#include "game/flow/disable_if_launched.h"
#include "game/flow/loading_controller.h"
#include "game/flow/loading_screen.h"
#include "game/shared/game_types.h"
#include "game/shared/static_data.h"
#include "tests/game/game_test.h"

namespace Korvane {
namespace {

using Engine::LoadSceneMode;
using Engine::SceneManager;
using Engine::Time;

// Every wait in these tests is cut into frames of this length, so a time measured here can be off
// by a frame or more; the bounds below allow for that.
constexpr double kFrame = 1.0 / 30.0;

// Registers small empty scenes named after their ids, plus an overlay without a build index, and
// starts every test in the menu scene. The listeners note what was loaded and when, and how the
// cover looked at the end event. In the tests below the race scene shows up as "Scene 2" and the
// dummy scene as "Scene 3".
class LoadingControllerTest : public Testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        SceneManager::ClearRegistry();
        for (ScenesId id : {ScenesId::Loading, ScenesId::Menu, ScenesId::Game, ScenesId::Dummy})
            SceneManager::RegisterScene(static_cast<int>(id), "Scene " + std::to_string(static_cast<int>(id)), {});
        SceneManager::RegisterScene(-1, "Overlay", {});
        // Loaded before the listeners are attached, so the menu does not appear in loads.
        SceneManager::LoadScene(static_cast<int>(ScenesId::Menu));
        loaded = SceneManager::sceneLoaded().Listen([this](Engine::Scene* s, LoadSceneMode) {
            loads.push_back(s->name());
            loadTimes.push_back(Time::realtimeAsDouble());
        });
        started = LoadingController::OnStartLoadingScene.Listen([this](int, LoadSceneMode) { ++starts; });
        ended = LoadingController::OnEndLoadingScene.Listen([this](int index, LoadSceneMode) {
            endIndex = index;
            endTime = Time::realtimeAsDouble();
            // Read at the moment of the event, because the cover begins to fade right afterwards
            // and a later read would no longer show whether it was still opaque.
            endCoverAlpha = Cover()->Alpha();
        });
    }

    // Goes through the LoadingScreenController instance without a check, so a test has to call
    // LoadingController::CreatePersistent first.
    static LoadingScreen* Cover() { return LoadingScreenController::Instance()->loadingScreen.Get(); }
    static bool CoverUp() { return Cover()->gameObject()->activeSelf(); }

    // Frames until the end event, at most `limit` seconds of real time.
    void RunToEnd(double limit = 10.0) {
        // Stops quietly at the limit without failing, so the caller has to check endIndex or
        // another result. endTime is not reset, so a second call in the same test would return at
        // once.
        for (double t = 0; t < limit && endTime < 0; t += kFrame) Frames(1, kFrame);
    }

    std::vector<std::string> loads;
    std::vector<double> loadTimes;
    int starts = 0;
    // The -1 values mean that no end event has come yet; a real scene index, time or alpha here is
    // never negative.
    int endIndex = -1;
    double endTime = -1.0;
    float endCoverAlpha = -1.0f;
    Engine::Subscription loaded, started, ended;
};

TEST_F(LoadingControllerTest, GarageToRaceTakesTheDelayTheClearPauseAndTheMinimumLoadTime) {
    LoadingController::CreatePersistent();
    const double begin = Time::realtimeAsDouble();
    LoadingController::Load(ScenesId::Game);
    // Index, start event and cover are all checked before any frame has run, so Load itself has to
    // set them and not its delayed part.
    EXPECT_EQ(LoadingController::CurrentLoadingSceneIndex(), static_cast<int>(ScenesId::Game));
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(CoverUp());
    Frames(static_cast<int>(LoadingScreen::kFadeSeconds / kFrame) + 2, kFrame);
    EXPECT_FLOAT_EQ(Cover()->Alpha(), 1.0f);

    RunToEnd();
    ASSERT_EQ(endIndex, static_cast<int>(ScenesId::Game));
    // 0.5 is the delay Load uses when none is passed; the three waits run one after the other, so
    // their sum is the least time the load can take.
    EXPECT_GE(endTime - begin, 0.5 + LoadingController::kClearPause + LoadingController::MinLoadTime);
    // A single load passes through the dummy scene first, and only then brings in the race scene.
    EXPECT_EQ(loads, (std::vector<std::string>{"Scene 3", "Scene 2"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Scene 2");
    // The cover and its loader came through both loads.
    EXPECT_FLOAT_EQ(endCoverAlpha, 1.0f);
    EXPECT_NE(LoadingController::Instance(), nullptr);
}

TEST_F(LoadingControllerTest, ASceneReadyAtOnceKeepsTheCoverUpForTheMinimumLoadTimeThenFadesOut) {
    LoadingController::CreatePersistent();
    bool done = false;
    LoadingController::Load(static_cast<int>(ScenesId::Game), LoadSceneMode::Single, 0.0f, [&done] { done = true; });
    RunToEnd();
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_TRUE(done);
    // From the race scene's arrival (the end of the frames its load takes) to the end event: the minimum,
    // within the frames the load itself took.
    EXPECT_GE(endTime - loadTimes[1], LoadingController::MinLoadTime - 3 * kFrame);
    // At 1/30 s a frame, the two bounds allow 0.1 s below the minimum and about 0.07 s above it.
    EXPECT_LE(endTime - loadTimes[1], LoadingController::MinLoadTime + 2 * kFrame);
    EXPECT_FLOAT_EQ(endCoverAlpha, 1.0f);

    // Samples the fade about halfway, where alpha has to lie between 0.3 and 0.7, and a second
    // stretch of 0.4 s plus two frames must finish it. A cover that vanished at once would fail
    // the first check.
    Frames(static_cast<int>(0.4 / kFrame), kFrame);
    EXPECT_GT(Cover()->Alpha(), 0.3f);
    EXPECT_LT(Cover()->Alpha(), 0.7f);
    // While it is still half visible, the cover already lets input through to the scene below.
    EXPECT_FALSE(Engine::CanvasGroup::BlocksRaycastsOf(*Cover()->gameObject()));
    Frames(static_cast<int>(0.4 / kFrame) + 2, kFrame);
    EXPECT_FALSE(CoverUp());
}

TEST_F(LoadingControllerTest, LoadsRunOnRealTimeWhileTheGameIsFrozen) {
    LoadingController::CreatePersistent();
    Time::SetTimeScale(0.0f);
    LoadingController::Load(ScenesId::Game);
    // With the time scale at 0, a wait counted in game time would never end; the loop would reach
    // its limit and leave endIndex at -1.
    RunToEnd();
    EXPECT_EQ(endIndex, static_cast<int>(ScenesId::Game));
}

TEST_F(LoadingControllerTest, AdditiveLoadsNeverShowTheCoverAndSkipTheDummyScene) {
    LoadingController::CreatePersistent();
    LoadingController::Load(static_cast<int>(ScenesId::Game), LoadSceneMode::Additive, 0.5f);
    for (double t = 0; t < 3.0; t += kFrame) {
        Frames(1, kFrame);
        // Checked on every frame, since a cover that flashed up briefly would be gone again by the
        // end of the loop.
        ASSERT_FALSE(CoverUp());
    }
    EXPECT_EQ(loads, (std::vector<std::string>{"Scene 2"}));
    EXPECT_EQ(endIndex, static_cast<int>(ScenesId::Game));
    // The menu, "Scene 1", is still loaded: an additive load adds to the open scenes and does not
    // replace them.
    EXPECT_NE(SceneManager::GetSceneByName("Scene 1"), nullptr);
}

TEST_F(LoadingControllerTest, WithoutALoaderALoadGoesStraightToTheSceneManager) {
    bool done = false;
    LoadingController::Load(ScenesId::Game, LoadSceneMode::Single, 0.5f, [&done] { done = true; });
    // Three frames are 0.1 s, less than the 0.5 s delay passed in, so being done by now shows that
    // the delay is skipped when there is no loader.
    Frames(3, kFrame);
    EXPECT_TRUE(done);
    EXPECT_EQ(loads, (std::vector<std::string>{"Scene 2"}));
    // Two more seconds without an end event: that event belongs to the loader, and a direct load
    // does not raise it.
    Frames(60, kFrame);
    EXPECT_EQ(endIndex, -1);
}

TEST_F(LoadingControllerTest, AnUnloadThatCannotStartStillCallsItsAction) {
    bool done = false;
    LoadingController::UnloadScene(static_cast<int>(ScenesId::Game), [&done] { done = true; });
    // The race scene was never loaded, so there is nothing to unload. No frame is stepped before
    // this check, so the action must run inside the call itself.
    EXPECT_TRUE(done);
}

TEST_F(LoadingControllerTest, AForcedShowingKeepsTheCoverUpThroughTheEndOfALoad) {
    LoadingController::CreatePersistent();
    LoadingScreenController::ShowScreen(6.0f);
    LoadingController::Load(ScenesId::Game, LoadSceneMode::Single, 0.0f);
    RunToEnd();
    // One second after the end event an ordinary fade would be over, so a cover that is still up
    // is held by the forced showing alone.
    Frames(30, kFrame);
    EXPECT_TRUE(CoverUp());
    // The load, the second above and these 3.5 s together have to outlast the 6 s of the forced
    // showing; the last 30 frames leave time for the fade.
    Frames(static_cast<int>(3.5 / kFrame), kFrame);
    EXPECT_FALSE(LoadingScreenController::IsShowing());
    Frames(30, kFrame);
    EXPECT_FALSE(CoverUp());
}

TEST_F(LoadingControllerTest, AnOverlayOpensOnceAndAgainAfterAnUnloadByOtherMeans) {
    auto* button = Engine::GameObject::Create("Pause Button")->AddComponent<AdditiveSceneButton>();
    button->sceneName = "Overlay";
    button->Open();
    // Called again before any frame has run, while the first load is still under way; the single
    // entry in loads shows that the second call was ignored.
    button->Open();
    Frames(3, kFrame);
    EXPECT_EQ(loads, (std::vector<std::string>{"Overlay"}));
    EXPECT_TRUE(button->IsLoaded());
    EXPECT_EQ(Time::timeScale(), 0.0f);

    // Unloads the overlay behind the button's back. The button has to notice, or it would believe
    // the overlay is still open and refuse to open it again.
    SceneManager::UnloadSceneAsync("Overlay");
    Frames(3, kFrame);
    EXPECT_FALSE(button->IsLoaded());
    button->Open();
    Frames(3, kFrame);
    EXPECT_EQ(loads, (std::vector<std::string>{"Overlay", "Overlay"}));

    int closes = 0;
    auto closed = AdditiveSceneButton::OnClose.Listen([&closes] { ++closes; });
    button->Close();
    Frames(3, kFrame);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(SceneManager::GetSceneByName("Overlay"), nullptr);
    // This also shows that the second Open did not take the 0 left from the first opening as the
    // scale to give back.
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(LoadingControllerTest, ClosingAnOverlayGivesBackTheTimeScaleItFound) {
    // The tutorial's question freezes the race; a pause opened over it must not set the race running.
    Time::SetTimeScale(0.0f);
    auto* button = Engine::GameObject::Create("Pause Button")->AddComponent<AdditiveSceneButton>();
    button->sceneName = "Overlay";
    button->Open();
    Frames(3, kFrame);
    button->Close();
    Frames(3, kFrame);
    // A Close that simply wrote 1 would pass the test above but fail here.
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(LoadingControllerTest, AnAutoLoaderLoadsItsSceneAfterASecond) {
    LoadingController::CreatePersistent();
    // The scene is assigned straight after AddComponent, before the first frame, so it is in place
    // when the wait runs out.
    Engine::GameObject::Create("Auto")->AddComponent<AutoLoader>()->scene = ScenesId::Game;
    Frames(static_cast<int>(0.9 / kFrame), kFrame);
    EXPECT_TRUE(loads.empty());
    RunToEnd();
    EXPECT_EQ(loads, (std::vector<std::string>{"Scene 3", "Scene 2"}));
}

TEST_F(LoadingControllerTest, TheLaunchMarkerShowsOnlyOnTheFirstVisitOfARun) {
    // Reloading the menu drops the marker of the previous visit, so each call judges a new one.
    // The two frames give the component time to switch its object off.
    auto visit = [this] {
        SceneManager::LoadScene(static_cast<int>(ScenesId::Menu));
        Engine::GameObject* marker = Engine::GameObject::Create("Welcome");
        marker->AddComponent<DisableIfLaunched>();
        Frames(2, kFrame);
        return marker->activeSelf();
    };
    EXPECT_TRUE(visit());
    EXPECT_FALSE(visit());
    EXPECT_FALSE(visit());
    // The record of an earlier visit lives in StaticData, which outlasts scene loads; clearing it
    // makes the next visit count as the first again.
    StaticData::ResetForTests();  // a cold start
    EXPECT_TRUE(visit());
}

}  // namespace
}  // namespace Korvane
