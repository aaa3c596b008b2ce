/*
 * Runs the prize wheel scene against a wall clock the tests set themselves, and checks spins,
 * prizes, the daily free spin and the rewarded video. A spin starts at a button of the UI manager,
 * which takes the payment; the scroller then runs the strip and pays out the slice it stops on.
 * Spin count and free-spin time are kept in the settings store, so a test can prepare them before
 * opening the scene, and opening it again shows what was saved. Frames move game time only: the
 * free spin waits on the wall clock, which tests move separately.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/storage/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/content/car_content.h"
#include "game/garage/cars_collection.h"
#include "game/garage/profile_startup.h"
#include "game/prizewheel/chunk_slice.h"
#include "game/prizewheel/config.h"
#include "game/prizewheel/list_animator.h"
#include "game/prizewheel/spin_scroller.h"
#include "game/prizewheel/spin_turn_timer.h"
#include "game/prizewheel/ui_manager.h"
#include "game/prizewheel/watch_video_spin_wheel.h"
#include "game/profile/user_data.h"
#include "game/scenes/wheel_spin_scene.h"
#include "game/shared/scene_names.h"
#include "game/vehicle/car_stats.h"
#include "tests/game/game_test.h"

namespace Spinvale {
namespace {

using namespace std::chrono_literals;
using Korvane::UserData;

// Loads the profile and car catalogue and registers the wheel scene, but leaves opening it to the
// test, so that settings and video hooks can be put in place first.
class PrizeWheelTest : public Korvane::Testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The function reads the member at each call, so adding to now moves the clock at once. It
        // holds a pointer to this fixture and is therefore taken away again in TearDown.
        WallClock::now = [this] { return now; };
        Korvane::BuildCarContent();
        std::string error;
        ASSERT_TRUE(Korvane::LoadProfileAndCatalogue(error)) << error;
        Engine::SceneManager::RegisterScene(-1, Korvane::kWheelSpinSceneName, Korvane::BuildWheelSpinScene);
    }
    void TearDown() override {
        WallClock::now = nullptr;
        // A test may have put in functions that refer to its own local variables, which are gone
        // by now.
        RewardedVideo::ready = nullptr;
        RewardedVideo::setupButton = nullptr;
        GameTest::TearDown();
    }

    // Can be called again within a test to leave the wheel and come back: the scene is built anew
    // while the saved settings and the profile stay.
    void Open() {
        Engine::SceneManager::LoadScene(Korvane::kWheelSpinSceneName);
        Frames(2);
        ASSERT_TRUE(UIManager::Instance() && SpinScroller::Instance() && Korvane::CarsCollection::Instance());
    }
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) Engine::Runtime::Step(1.0 / 30);
    }
    // Until the prize is shown and the buttons are back.
    static void FinishSpin() {
        // Stops waiting after 180 frames, 6 s, so a strip that never stops fails a later check and
        // does not hang the run.
        for (int i = 0; i < 30 * 6 && SpinScroller::Instance()->spinning; ++i) Frames(1);
        Frames(30 * 3);
    }
    static UIManager& Ui() { return *UIManager::Instance(); }
    static SpinScroller& Scroller() { return *SpinScroller::Instance(); }
    static bool Shown(const Engine::Ref<Engine::Button>& b) { return b->gameObject()->activeInHierarchy(); }
    static std::string Text(const Engine::Ref<Engine::Text>& t) { return t->text; }
    // Joins the slices in order, coins by amount and cars by name, so that one comparison shows
    // whether two strips match in both content and order.
    static std::string SliceNames(const std::vector<Engine::Ref<ChunkSlice>>& slices) {
        std::string out;
        for (const auto& s : slices) out += (s->rewardType == RewardType::Coin ? std::to_string(s->rewardC()) : s->rewardName()) + "|";
        return out;
    }

    // A fixed moment, so that results do not depend on when the tests run.
    WallTime now = std::chrono::system_clock::from_time_t(1'800'000'000);
};

TEST_F(PrizeWheelTest, ANewPlayerHasThreeSpinsAndEachPaidSpinUsesOne) {
    Open();
    EXPECT_EQ(Ui().Spins(), 3);
    EXPECT_EQ(Text(Ui().spinsText), "Spins 3");
    EXPECT_TRUE(Shown(Ui().spinBtnPaid));
    EXPECT_FALSE(Shown(Ui().rewardedAdButton));

    Ui().spinBtnPaid->Click();
    EXPECT_EQ(Text(Ui().animTextCost), " -1");
    // The spin is taken and saved on the click, before the strip stops, so leaving early does not
    // give it back.
    EXPECT_EQ(Ui().Spins(), 2);
    EXPECT_EQ(Text(Ui().spinsText), "Spins 2");
    EXPECT_EQ(Engine::Settings().GetInt(UIManager::SPIN_COUNT), 2);
    // A second press while the strip runs pays nothing.
    Ui().OnClickPaidSpin();
    EXPECT_EQ(Ui().Spins(), 2);
    FinishSpin();
    for (int spin = 0; spin < 2; ++spin) {
        ASSERT_TRUE(Ui().spinBtnPaid->CanBePressed());
        Ui().spinBtnPaid->Click();
        FinishSpin();
    }
    EXPECT_EQ(Ui().Spins(), 0);
    EXPECT_FALSE(Shown(Ui().spinBtnPaid));
    EXPECT_TRUE(Shown(Ui().rewardedAdButton));
    // Called directly because the button is hidden by now. With no spins left, the method itself
    // has to refuse.
    Ui().OnClickPaidSpin();
    EXPECT_FALSE(Scroller().spinning);
    EXPECT_EQ(Ui().Spins(), 0);
}

// Whatever the seed, the prize paid is the slice standing under the pointer when the strip stops. At 60
// frames a second, as in a window, some frames hold no physics step.
TEST_F(PrizeWheelTest, ASeededSpinGrantsTheSliceUnderThePointer) {
    // Enough for the sixteen seeds, and stored before the scene opens because the UI picks it up
    // from there.
    Engine::Settings().SetInt(UIManager::SPIN_COUNT, 20);
    Open();
    for (std::uint64_t seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE(seed);
        // Seeded right before the spin, so that each seed gives the same spin on every run.
        Engine::Random::Global().Seed(seed);
        const int64_t fundsBefore = UserData::Funds();
        Ui().OnClickPaidSpin();
        for (int i = 0; i < 60 * 6 && Scroller().spinning; ++i) Engine::Runtime::Step(1.0 / 60);
        ASSERT_FALSE(Scroller().spinning);
        ChunkSlice* won = Scroller().tempReward.Get();
        ASSERT_NE(won, nullptr);
        const float x = won->transform()->position().x;
        // The pointer is at x = 0, so the slice under it has its centre within half a slice width;
        // 0.1 is allowed on top.
        EXPECT_LE(std::fabs(x), 0.5f * Scroller().unitXSize + 0.1f) << "the granted slice stands at " << x;
        const int64_t paid = UserData::Funds() - fundsBefore;
        // A car adds nothing to the funds, so for one the difference must be zero.
        EXPECT_EQ(paid, won->rewardType == RewardType::Coin ? won->rewardC() : 0);
        // Lets the prize display end, and a won car leave the strips, before the next seed spins.
        Frames(30 * 4);
    }
}

TEST_F(PrizeWheelTest, AWonCarLeavesBothStripsAndIsOwned) {
    Open();
    ChunkSlice* car = nullptr;
    for (const auto& slice : Scroller().chunkSlices)
        if (slice->rewardType == RewardType::Car) car = slice.Get();
    ASSERT_NE(car, nullptr);
    // For a car this number is its index in the collection; for coins it is the amount.
    const int index = car->rewardC();
    const std::string name = car->rewardName();
    const std::string id = Korvane::CarsCollection::Instance()->Collection()[static_cast<size_t>(index)]->GetComponent<Korvane::CarStats>()->Id();
    ASSERT_FALSE(UserData::FindCarData(id));
    const size_t slices = Scroller().chunkSlices.size();

    // Hands the prize over without a spin, since a spin could stop on any slice.
    Scroller().currentReward = car;
    Scroller().RewardPlayer();
    EXPECT_TRUE(UserData::FindCarData(id));
    EXPECT_TRUE(Korvane::CarsExtensions::IsInCollection(index));
    Frames(30 * 2);
    // The car is owned at once, but its slice is still there after 2 s. It goes at some point in
    // the next two.
    EXPECT_EQ(Scroller().chunkSlices.size(), slices);
    Frames(30 * 2);
    EXPECT_EQ(Scroller().chunkSlices.size(), slices - 1);
    EXPECT_EQ(SliceNames(Scroller().chunkSlices), SliceNames(Scroller().secondChunkSlices));
    EXPECT_EQ(SliceNames(Scroller().chunkSlices).find(name), std::string::npos);
    // Closed up: slot by slot one slice width apart.
    for (size_t i = 1; i < Scroller().chunkSlices.size(); ++i)
        EXPECT_FLOAT_EQ(Scroller().chunkSlices[i]->Pos() - Scroller().chunkSlices[i - 1]->Pos(), Scroller().unitXSize);

    // Winning it again pays nothing more; reopening builds the strip without it.
    Scroller().RewardPlayer();
    // The reward is still set to the same car, so a second payout must not list its index twice.
    EXPECT_EQ(std::count(UserData::SpinCarsUnlocked.begin(), UserData::SpinCarsUnlocked.end(), index), 1);
    Open();
    EXPECT_EQ(Scroller().chunkSlices.size(), slices - 1);
    EXPECT_EQ(SliceNames(Scroller().chunkSlices), SliceNames(Scroller().secondChunkSlices));
    EXPECT_EQ(SliceNames(Scroller().chunkSlices).find(name), std::string::npos);
}

TEST_F(PrizeWheelTest, TheFreeSpinReturnsAfterADayOfWallTimeAndNotBefore) {
    // A first visit starts the day's wait; it does not begin with a free spin.
    Open();
    EXPECT_FALSE(Shown(Ui().spinBtnFree));
    now += 24h - 1s;
    // These frames only let the timer look at the clock again. They take nothing off the
    // countdown.
    Frames(2);
    EXPECT_FALSE(Shown(Ui().spinBtnFree));
    EXPECT_EQ(Text(Ui().spinTimer->timerText), "Next Free Spin: 0:00:01");
    now += 1s;
    Frames(2);
    EXPECT_TRUE(Shown(Ui().spinBtnFree));
    EXPECT_FALSE(Ui().spinTimer->gameObject()->activeSelf());

    // Taking it starts the next day's wait at once, even if the screen closes straight away.
    Ui().spinBtnFree->Click();
    EXPECT_FALSE(Shown(Ui().spinBtnFree));
    FinishSpin();
    Open();
    // The clock stood still during the spin and the reopening, so 23 h and then 1 h make exactly a
    // day from the click.
    now += 23h;
    Frames(2);
    EXPECT_FALSE(Shown(Ui().spinBtnFree));
    now += 1h;
    Frames(2);
    EXPECT_TRUE(Shown(Ui().spinBtnFree));
}

// One thing that may be found stored as the time of the last free spin, and what the wheel should
// make of it.
struct StampCase {
    const char* name;
    // Built from the fixture's clock, so a case can lie before or after it. An empty result leaves
    // the setting unwritten.
    std::function<std::string(WallTime now)> stored;
    bool freeAtOnce;
    const char* firstText;  // the countdown shown first, when there is one
};

// Runs the wheel fixture once for each stored value listed below.
class StoredStamp : public PrizeWheelTest, public ::testing::WithParamInterface<StampCase> {};

// The clock can lie; the wheel neither hands out free spins for ever nor locks them away for longer than a day.
TEST_P(StoredStamp, NeverLocksTheWheelAndNeverGivesMoreThanOneFreeSpin) {
    const StampCase& c = GetParam();
    if (std::string stored = c.stored(now); !stored.empty()) Engine::Settings().SetString(SpinTurnTimer::TIMER_KEY, stored);
    Open();
    EXPECT_EQ(Shown(Ui().spinBtnFree), c.freeAtOnce);
    // An empty text means that no countdown is expected, because the free spin is there at once.
    if (*c.firstText) {
        EXPECT_EQ(Text(Ui().spinTimer->timerText), c.firstText);
    }
    if (!c.freeAtOnce) {
        // The free spin comes at a whole minute of the countdown: within a day and a minute whatever was stored.
        now += 24h;
        // One second and one frame at a time, so the timer sees every second of a full minute and
        // cannot step over the whole one.
        for (int second = 0; second < 60 && !Shown(Ui().spinBtnFree); ++second) {
            now += 1s;
            Frames(1);
        }
        ASSERT_TRUE(Shown(Ui().spinBtnFree)) << "still locked a day later";
    }
    Ui().spinBtnFree->Click();
    FinishSpin();
    now += 1min;
    Frames(40);
    EXPECT_FALSE(Shown(Ui().spinBtnFree));
    // Taking the spin writes a proper time over whatever was stored, so a bad value does its work
    // only once.
    EXPECT_TRUE(ParseLocalTime(Engine::Settings().GetString(SpinTurnTimer::TIMER_KEY)));
}

// The countdown is the stored time plus a day, less now, with whole days left out of the text. A
// day to go thus reads 0:00:00, and so do the three days of InTheFuture. LongOverdue comes to -25
// h 30 s + 24 h, which is -1 h and -30 s, shown as -1:00:-30.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredStamp,
    ::testing::Values(StampCase{"Missing", [](WallTime) { return std::string(); }, false, "Next Free Spin: 0:00:00"},
                      StampCase{"NotATime", [](WallTime) { return std::string("yesterday-ish"); }, true, ""},
                      // The clock was set back two days after the last free spin.
                      StampCase{"InTheFuture", [](WallTime t) { return FormatLocalTime(t + 48h); }, false, "Next Free Spin: 0:00:00"},
                      // Overdue by a day and a half minute: a negative countdown, then the free spin at the whole minute.
                      StampCase{"LongOverdue", [](WallTime t) { return FormatLocalTime(t - 25h - 30s); }, false, "Next Free Spin: -1:00:-30"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrizeWheelTest, AFinishedRewardedVideoGivesTwoSpins) {
    std::function<void()> finished;
    bool ready = true;
    // Reads the local variable each time it is asked, so the test can later make the video
    // unavailable.
    RewardedVideo::ready = [&ready] { return ready; };
    // Keeps the function that the wheel wants called when a video ends; calling it below stands
    // for a video watched to the end.
    RewardedVideo::setupButton = [&finished](Engine::Button*, std::function<void()> done) { finished = std::move(done); };
    Engine::Settings().SetInt(UIManager::SPIN_COUNT, 0);
    Open();
    ASSERT_TRUE(finished);
    EXPECT_TRUE(Shown(Ui().rewardedAdButton));
    EXPECT_TRUE(Ui().rewardedAdButton->interactable);
    finished();
    EXPECT_EQ(Ui().Spins(), 2);
    EXPECT_EQ(Text(Ui().animTextCost), "+ 2");
    EXPECT_TRUE(Shown(Ui().spinBtnPaid));
    EXPECT_FALSE(Shown(Ui().rewardedAdButton));
    // The video is still ready, but with two spins in hand the button is off all the same.
    EXPECT_FALSE(Ui().rewardedAdButton->interactable);
    ready = false;
    Frames(2);
    EXPECT_FALSE(Ui().rewardedAdButton->interactable);
}

// Both hooks are unset here, and the wheel must open without them even when no spins are left.
TEST_F(PrizeWheelTest, WithoutAnAdvertisingServiceTheVideoButtonStaysOff) {
    Engine::Settings().SetInt(UIManager::SPIN_COUNT, 0);
    Open();
    Frames(5);
    EXPECT_FALSE(Ui().rewardedAdButton->interactable);
}

TEST_F(PrizeWheelTest, TurnTypeFollowsTheOfferedTurns) {
    Open();
    struct Case {
        bool freeTurn, paidTurn;
        TurnType expected;
    };
    // With neither turn on offer the type falls back to FreeOnly, the same as when only the free
    // one is.
    for (Case c : {Case{true, true, TurnType::Both}, Case{false, true, TurnType::PaidOnly}, Case{true, false, TurnType::FreeOnly},
                   Case{false, false, TurnType::FreeOnly}}) {
        Config::Instance()->freeTurn = c.freeTurn;
        Config::Instance()->paidTurn = c.paidTurn;
        Ui().SetTurnType();
        // The two flags are printed as digits, so 01 in a failure means paid only.
        EXPECT_EQ(Ui().spinTurnType, c.expected) << c.freeTurn << c.paidTurn;
    }
}

}  // namespace
}  // namespace Spinvale
