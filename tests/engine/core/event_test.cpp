// Listeners changing the listener list while an event is being raised, and subscriptions that end with
// their holder.
#include "engine/core/event.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(EventTest, ChangesMadeDuringARaiseFollowTheSnapshotRule) {
    Event<> event;
    std::vector<std::string> heard;
    // Captured by reference, because second gets its value after the listener that uses it has
    // been subscribed. Zero stands for no token yet.
    Event<>::Token second = 0, late = 0;
    event.Subscribe([&] {
        heard.push_back("first");
        event.Unsubscribe(second);
        // Without the check each raise would add one more late listener.
        if (!late) late = event.Subscribe([&] { heard.push_back("late"); });
    });
    second = event.Subscribe([&] { heard.push_back("second"); });
    event.Subscribe([&] { heard.push_back("third"); });

    event.Raise();
    // An earlier listener's unsubscribe silences a later one at once; one added waits for the next raise.
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "third"}));
    // In the second raise the first listener unsubscribes a token that is already gone, which must
    // leave the others alone.
    heard.clear();
    event.Raise();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "third", "late"}));
}

TEST(EventTest, AListenerMayUnsubscribeItselfWithoutSilencingTheOthers) {
    Event<int> event;
    std::vector<int> heard;
    Event<int>::Token self = 0;
    self = event.Subscribe([&](int v) {
        heard.push_back(-v);
        event.Unsubscribe(self);
    });
    event.Subscribe([&](int v) { heard.push_back(v); });
    // Both listeners hear 1, the first storing it as -1 and then leaving. Raise(2) reaches just
    // the other one.
    event.Raise(1);
    event.Raise(2);
    EXPECT_EQ(heard, (std::vector<int>{-1, 1, 2}));
}

TEST(SubscriptionTest, ListensUntilItsHolderGoes) {
    Event<int> event;
    int sum = 0;
    {
        Subscription held = event.Listen([&](int v) { sum += v; });
        event.Raise(2);
        // Moving hands the listener over without adding or dropping one, so the count stays at 1
        // and 2 + 3 = 5. The raise after the block finds nobody.
        Subscription moved = std::move(held);
        event.Raise(3);
        EXPECT_EQ(event.Count(), 1u);
    }
    event.Raise(100);
    EXPECT_EQ(sum, 5);
    EXPECT_EQ(event.Count(), 0u);
}

TEST(SubscriptionTest, ACopyListensToNothingAndReassignmentDropsTheOldListener) {
    Event<> event;
    int calls = 0;
    Subscription original = event.Listen([&] { ++calls; });
    Subscription copy = original;
    EXPECT_FALSE(copy);
    EXPECT_TRUE(original);
    // Assigning drops the listener that adds 1, so one raise gives 10 and not 11.
    original = event.Listen([&] { calls += 10; });
    event.Raise();
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(event.Count(), 1u);
}

TEST(SubscriptionTest, OutlivingItsEventIsSafe) {
    Subscription held;
    {
        Event<> event;
        held = event.Listen([] {});
    }
    // The event has been destroyed by now, so Reset must let go without reaching into it.
    held.Reset();
    EXPECT_FALSE(held);
}

TEST(SubscriptionTest, ResetDuringARaiseSilencesTheListenerAtOnce) {
    Event<> event;
    std::vector<std::string> heard;
    // Declared ahead of the first listener, which captures it by reference, and filled afterwards
    // so that it comes second in the raise.
    Subscription later;
    Subscription first = event.Listen([&] {
        heard.push_back("first");
        later.Reset();
    });
    later = event.Listen([&] { heard.push_back("later"); });
    event.Raise();
    EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
}

}  // namespace
}  // namespace Engine
