/*
 * Steps coroutines and named calls frame by frame and checks the exact frame in which each one
 * goes on. Runner holds the coroutines and marks their progress in steps, with increments of 1, 10
 * and 100 so that the sum shows which parts ran. The tests start them through the Runner
 * component, advance the clock with Frames and read steps, so the counts depend on the 1/30 s
 * frame that Frames uses by default.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core_test_support.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"

using namespace Engine;

namespace {

class Runner : public Behaviour {
    ENGINE_COMPONENT(Runner)
public:
    int steps = 0;
    std::vector<int64_t> frames;

    // Takes a maker of waits, not a wait, so the wait begins when the coroutine reaches it. The
    // function is passed by value because the coroutine then keeps its own copy while suspended.
    Coroutine Waits(std::function<detail::WaitAwaiter()> wait) {
        steps = 1;
        co_await wait();
        frames.push_back(Time::frameCount());
        steps = 2;
    }
    Coroutine Child() {
        co_await WaitForNextFrame();
        steps += 10;
    }
    Coroutine Parent() {
        co_await Child();
        steps += 100;
    }
    Coroutine Forever() {
        for (;;) {
            ++steps;
            co_await WaitForNextFrame();
        }
    }
    Coroutine StopsItself() {
        ++steps;
        co_await WaitForNextFrame();
        StopAllCoroutines();
        ++steps;  // still runs: stopping takes effect at the next wait
        co_await WaitForNextFrame();
        steps += 100;
    }
    void Fire() { ++steps; }
    // Invoke looks methods up by name, so Fire must be registered before a test can schedule it.
    Runner() { RegisterInvokable("Fire", &Runner::Fire); }
};

struct WaitCase {
    const char* name;
    std::function<detail::WaitAwaiter()> wait;
    float timeScale;
    int framesToResume;  // -1: never within 60 frames
};

class CoroutineTest : public EngineTest::SceneFixture {};

}  // namespace

TEST_F(CoroutineTest, EveryWaitUnderTimeScaleOneAndZero) {
    // At 30 frames a second 0.5 s is 15 frames. Scale 0 stops game time and fixed steps, hence the
    // -1 rows, while real time and plain frames go on.
    const std::vector<WaitCase> cases = {
        {"next frame", [] { return WaitForNextFrame(); }, 1, 1},
        {"next frame at scale 0", [] { return WaitForNextFrame(); }, 0, 1},
        {"0.5 s game time", [] { return WaitForSeconds(0.5f); }, 1, 15},
        {"0.5 s game time at scale 0", [] { return WaitForSeconds(0.5f); }, 0, -1},
        {"0.5 s real time", [] { return WaitForSecondsRealtime(0.5f); }, 1, 15},
        {"0.5 s real time at scale 0", [] { return WaitForSecondsRealtime(0.5f); }, 0, 15},
        {"fixed step", [] { return WaitForFixedUpdate(); }, 1, 1},
        {"fixed step at scale 0", [] { return WaitForFixedUpdate(); }, 0, -1},
        {"until a condition", [] { return WaitUntil([] { return Time::frameCount() >= 3; }); }, 1, 3},
    };
    for (const auto& c : cases) {
        // Each case needs its own clock and time scale, so the fixture is rebuilt by hand inside
        // the loop. Its SetUp starts with a full reset, which lets it follow the one already made
        // by the test framework.
        SetUp();
        auto* r = GameObject::Create("r")->AddComponent<Runner>();
        Time::SetTimeScale(c.timeScale);
        r->StartCoroutine(r->Waits(c.wait));
        EXPECT_EQ(r->steps, 1) << c.name << ": runs to its first wait at once";
        int resumedAfter = -1;
        for (int f = 1; f <= 60 && resumedAfter < 0; ++f) {
            Frames(1);
            if (r->steps == 2) resumedAfter = f;
        }
        EXPECT_EQ(resumedAfter, c.framesToResume) << c.name;
        TearDown();
    }
}

TEST_F(CoroutineTest, NestedCoroutineRunsToItsEndFirst) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    r->StartCoroutine(r->Parent());
    // The parent runs straight into its child, which waits before adding anything. One frame later
    // the child adds 10 and the parent goes on in the same frame, adding 100.
    EXPECT_EQ(r->steps, 0);
    Frames(1);
    EXPECT_EQ(r->steps, 110);
}

TEST_F(CoroutineTest, StopWithTheirObjectAndByHandle) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    int h = r->StartCoroutine(r->Forever());
    Frames(2);
    // One step when started plus one in each of two frames.
    EXPECT_EQ(r->steps, 3);
    r->gameObject()->SetActive(false);
    r->gameObject()->SetActive(true);
    Frames(2);
    EXPECT_EQ(r->steps, 3) << "deactivation stops coroutines for good";
    // The new coroutine takes one step on starting, from 3 to 4, and is stopped before its first
    // frame.
    h = r->StartCoroutine(r->Forever());
    r->StopCoroutine(h);
    Frames(2);
    EXPECT_EQ(r->steps, 4);
    // 5 on starting and 6 in the next frame, after it has stopped itself. The 100 behind its
    // second wait is never added.
    r->StartCoroutine(r->StopsItself());
    Frames(3);
    EXPECT_EQ(r->steps, 6);
}

TEST_F(CoroutineTest, DisabledBehaviourCannotStartOnInactiveObject) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    r->gameObject()->SetActive(false);
    // 0 is the handle for a coroutine that was not started.
    EXPECT_EQ(r->StartCoroutine(r->Forever()), 0);
}

TEST_F(CoroutineTest, NamedCallsRunOnGameTimeAndCancel) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    r->Invoke("Fire", 2.0f);
    EXPECT_TRUE(r->IsInvoking("Fire"));
    Time::SetTimeScale(0);
    Frames(120);
    EXPECT_EQ(r->steps, 0) << "frozen at time scale 0";
    Time::SetTimeScale(1);
    // 2 s are 60 frames. The 120 frames at scale 0 must not count, so the call is still pending
    // after 59 and comes in the 60th.
    Frames(59);
    EXPECT_EQ(r->steps, 0);
    Frames(1);
    EXPECT_EQ(r->steps, 1);
    EXPECT_FALSE(r->IsInvoking("Fire"));

    r->InvokeRepeating("Fire", 0.1f, 0.1f);
    // 30 frames make 1 s, with calls at 0.1, 0.2 and so on up to 1.0. Those 10 and the single call
    // before them make 11.
    Frames(30);
    EXPECT_EQ(r->steps, 11);
    r->CancelInvoke("Fire");
    Frames(30);
    EXPECT_EQ(r->steps, 11);
}

TEST_F(CoroutineTest, ARestartedGameClockKeepsTheSecondsLeftOfEveryWait) {
    // An uneven frame leaves a fixed-step remainder that must not carry into the restarted clock.
    Frames(95, 1.0 / 30.0);
    Frames(1, 0.013);
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    auto* invoked = GameObject::Create("i")->AddComponent<Runner>();
    r->StartCoroutine(r->Waits([] { return WaitForSeconds(1.0f); }));
    invoked->Invoke("Fire", 1.0f);
    GameObject* doomed = GameObject::Create("doomed");
    Object::Destroy(doomed, 1.0f);
    const Ref<GameObject> watch(doomed);
    // Half of the 1 s has passed for the coroutine, the named call and the delayed destroy when
    // the clock goes back to zero.
    Frames(15);

    Runtime::RestartGameClock();
    EXPECT_EQ(Time::timeAsDouble(), 0.0);
    EXPECT_EQ(Time::fixedTime(), 0.0f);
    const int64_t stepsBefore = Time::physicsStepCount();
    // One millisecond is too short for a fixed step of its own, so a step counted here could come
    // only from time saved up before the restart.
    Frames(1, 0.001);
    EXPECT_EQ(Time::physicsStepCount(), stepsBefore) << "the old remainder carried over";

    // 0.5 s + 0.001 s + 14 frames is about 0.968 s, still short of 1 s. The next frame brings it
    // to 1.001 s, and all three waits end in it.
    Frames(14);
    EXPECT_EQ(r->steps, 1);
    EXPECT_EQ(invoked->steps, 0);
    EXPECT_TRUE(watch.Get());
    Frames(1);
    EXPECT_EQ(r->steps, 2);
    EXPECT_EQ(invoked->steps, 1);
    EXPECT_FALSE(watch.Get());
}
