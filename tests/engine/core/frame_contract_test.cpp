// The frame's order and its clock, as the game relies on them: tweens have moved what LateUpdate reads,
// end-of-frame routines see the rendered frame, and one long frame cannot run away with the fixed steps.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core_test_support.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace Engine {
namespace {

// Shared log written by the watcher and by the render hook. SetUp clears it, so entries from one
// test do not reach the next.
std::vector<std::string> order;

// Records the box's x as LateUpdate sees it, and the moment an end-of-frame routine resumes.
class FrameWatcher : public Behaviour {
    ENGINE_COMPONENT(FrameWatcher)
public:
    Transform* box = nullptr;
    std::vector<float> lateX;
    void LateUpdate() override {
        order.push_back("late");
        lateX.push_back(box ? box->position().x : 0.0f);
    }
    Coroutine AtEndOfFrame() {
        co_await WaitForEndOfFrame();
        order.push_back("end of frame");
    }
};

class FrameContractTest : public EngineTest::SceneFixture {
public:
    void SetUp() override {
        SceneFixture::SetUp();
        order.clear();
    }
    void TearDown() override {
        // The hook is set through a static call rather than on the fixture, so an empty one takes
        // its place before the next test runs.
        Runtime::SetRenderHook({});
        SceneFixture::TearDown();
    }
};

TEST_F(FrameContractTest, LateUpdateSeesWhereTheTweensOfItsFrameLeftThings) {
    auto* watcher = GameObject::Create("Watcher")->AddComponent<FrameWatcher>();
    watcher->box = GameObject::Create("Box")->transform();
    Frames(1);
    Tweens::MoveX(watcher->box, 1.0f, 1.0f).SetEase(Ease::Linear);
    // Drops the reading from the frame that ran before the tween existed, leaving one entry per
    // tweened frame.
    watcher->lateX.clear();
    // A linear move from 0 to 1 over one second covers 0.1 per frame, so LateUpdate should read
    // 0.1, 0.2, 0.3. Tweens running after it would give 0, 0.1, 0.2.
    Frames(3, 0.1);
    ASSERT_EQ(watcher->lateX.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(watcher->lateX[i], 0.1f * static_cast<float>(i + 1), 1e-4f) << "frame " << i;
}

TEST_F(FrameContractTest, EndOfFrameRoutinesResumeAfterTheFrameIsRendered) {
    auto* watcher = GameObject::Create("Watcher")->AddComponent<FrameWatcher>();
    Frames(1);
    Runtime::SetRenderHook([] { order.push_back("render"); });
    watcher->StartCoroutine(watcher->AtEndOfFrame());
    order.clear();
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"late", "render", "end of frame"}));
}

TEST_F(FrameContractTest, ALongFrameAdvancesGameTimeByAThirdOfASecondAtMost) {
    struct Case {
        double realDelta;
        double timeScale;
        double gameDelta;
        int fixedSteps;  // of 0.02 s
    };
    // The cap applies before the time scale: 5 s is cut to 1/3 s, then halved to 1/6 s. At 0.02 s
    // per step, 1/3 s holds 16 whole steps and 1/6 s holds 8.
    for (const Case& c : {Case{0.1, 1.0, 0.1, 5}, Case{1.0, 1.0, 1.0 / 3.0, 16}, Case{5.0, 0.5, 1.0 / 6.0, 8}}) {
        SCOPED_TRACE(c.realDelta);
        // Cases must not share leftover fixed time: the 0.0133 s remaining after 16 steps would
        // raise the third case to 0.18 s, or nine steps.
        SceneFixture::SetUp();
        Time::SetTimeScale(static_cast<float>(c.timeScale));
        const int64_t stepsBefore = Time::physicsStepCount();
        const double timeBefore = Time::timeAsDouble();
        Runtime::Step(c.realDelta);
        EXPECT_NEAR(Time::deltaTime(), c.gameDelta, 1e-6);
        // The unscaled delta keeps the real length, neither capped nor scaled.
        EXPECT_NEAR(Time::unscaledDeltaTime(), c.realDelta, 1e-6);
        EXPECT_NEAR(Time::timeAsDouble() - timeBefore, c.gameDelta, 1e-9);
        EXPECT_EQ(Time::physicsStepCount() - stepsBefore, c.fixedSteps);
    }
}

}  // namespace
}  // namespace Engine
