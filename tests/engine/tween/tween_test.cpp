/*
 * Drives tweens through the engine's real frame loop and checks values, callbacks and lifetime
 * after an exact number of frames. A tween is created by a factory call, configured by chained
 * setters and then advanced by each runtime step, while the returned handle can query, pause,
 * complete or kill it. The runtime, scene registry and tween list are shared state, so the fixture
 * resets the runtime around each test. Callbacks capture test locals by reference, so a tween must
 * not run on after those locals are gone.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/color.h"

namespace Engine {
namespace {

// Thirty steps make one second, so frame counts convert directly: 15 frames are 0.5 s and 6 frames
// are 0.2 s.
constexpr double kFrame = 1.0 / 30.0;

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::ResetForTests();
        SceneManager::RegisterScene(0, "T", {});
        // Needs scene 0 registered first; the objects made by the tests then have a loaded scene
        // to live in.
        SceneManager::LoadScene(0);
    }
    void TearDown() override {
        Runtime::ResetForTests();
        SceneManager::ClearRegistry();
    }
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) Runtime::Step(kFrame);
    }
    static Transform* Box(Vector3 position = {}) {
        Transform* t = GameObject::Create("Box")->transform();
        t->SetPosition(position);
        return t;
    }
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(TweenTest, MoveLandsExactlyOnItsTargetAtItsDurationAndCompletesOnce) {
    // Values whose a + (b - a) * 1 does not round back to b.
    const Vector3 from{1.1f, -2.3f, 0.7f}, to{0.3f, 5.9f, -7.1f};
    Transform* box = Box(from);
    int completed = 0;
    Tween tween = Tweens::Move(box, to, 1.0f).OnComplete([&] { ++completed; });

    Frames(29);
    EXPECT_NE(box->position(), to);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_TRUE(Tweens::IsTweening(box));
    EXPECT_EQ(completed, 0);

    Frames(1);
    // Exact equality: the last step has to write the target itself, since interpolating with these
    // values would miss it by a rounding error.
    EXPECT_EQ(box->position(), to);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FLOAT_EQ(tween.Elapsed(), 1.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);

    // Runs on past the end to show that a finished tween neither fires again nor touches the
    // object.
    Frames(10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(box->position(), to);
}

TEST_F(TweenTest, FrameTimesThatSumShortOfTheDurationStillEndOnTheLastFrame) {
    // 0.01 s as a float is a little under 0.01: a hundred of them fall short of one second.
    float value = 0;
    Tween tween = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; });
    for (int i = 0; i < 99; ++i) Runtime::Step(0.01);
    EXPECT_LT(value, 1.0f);
    // The hundredth step has to count as the end although the summed time is slightly short. A
    // plain comparison with the duration would need one more frame.
    Runtime::Step(0.01);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, DelayWaitsAndTheStartIsReadWhenTheTweenStarts) {
    Transform* box = Box({0, 0, 0});
    int started = 0;
    Tween tween = Tweens::MoveX(box, 10.0f, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] { ++started; });

    Frames(10);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(box->position().x, 0.0f);
    // Elapsed leaves out the delay: a third of a second has passed, but none of it was play time.
    EXPECT_FLOAT_EQ(tween.Elapsed(), 0.0f);
    box->SetPosition({4, 1, 0});  // moved during the delay: the tween starts from here

    Frames(5 + 6);  // delay over, then 0.2 s of 0.5 s played
    EXPECT_EQ(started, 1);
    EXPECT_NEAR(box->position().x, 4.0f + (10.0f - 4.0f) * 0.4f, 1e-4f);
    // MoveX writes x alone, so the y set during the delay is kept.
    EXPECT_EQ(box->position().y, 1.0f);

    Frames(9);
    EXPECT_EQ(box->position().x, 10.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, TimeScaleZeroFreezesGameTimeTweensButNotRealTimeOnes) {
    float game = 0, real = 0;
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { game = v; }).SetEase(Ease::Linear);
    // SetUpdate(true) puts the tween on unscaled time, so it keeps moving while the time scale is
    // zero.
    Tween realTween = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { real = v; }).SetEase(Ease::Linear).SetUpdate(true);

    Time::SetTimeScale(0.0f);
    Frames(15);
    EXPECT_EQ(game, 0.0f);
    EXPECT_NEAR(real, 0.5f, 1e-4f);

    Time::SetTimeScale(1.0f);
    // The real-time tween has now had 30 frames and is done; the other one has had 15 that counted
    // and is halfway.
    Frames(15);
    EXPECT_NEAR(game, 0.5f, 1e-4f);
    EXPECT_EQ(real, 1.0f);
    EXPECT_FALSE(realTween.IsActive());
}

TEST_F(TweenTest, LoopTypesReplayBounceOrContinue) {
    struct Case {
        LoopType type;
        const char* name;
        float afterFirstCycle;  // 0.2 s into the first 0.5 s cycle, then 0.2 s into the second
        float inSecondCycle;
        float end;
    };
    // With linear easing, 0.2 s of a 0.5 s cycle is 0.4. In the second cycle Restart gives 0.4
    // again, Yoyo runs backwards to 1 - 0.4 = 0.6, and Incremental adds the finished cycle for
    // 1.4. Two Yoyo cycles end back at 0.
    const std::vector<Case> cases = {
        {LoopType::Restart, "Restart", 0.4f, 0.4f, 1.0f},
        {LoopType::Yoyo, "Yoyo", 0.4f, 0.6f, 0.0f},
        {LoopType::Incremental, "Incremental", 0.4f, 1.4f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float value = -1;
        int completed = 0;
        Tween tween = Tweens::Value(0.0f, 1.0f, 0.5f, [&](float v) { value = v; })
                          .SetEase(Ease::Linear)
                          .SetLoops(2, c.type)
                          .OnComplete([&] { ++completed; });
        Frames(6);
        EXPECT_NEAR(value, c.afterFirstCycle, 1e-4f);
        EXPECT_EQ(tween.CompletedLoops(), 0);
        // 21 frames in total are 0.7 s, which is 0.2 s into the second cycle.
        Frames(15);
        EXPECT_NEAR(value, c.inSecondCycle, 1e-4f);
        EXPECT_EQ(tween.CompletedLoops(), 1);
        Frames(9);
        EXPECT_EQ(value, c.end);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(tween.CompletedLoops(), 2);
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenTest, YoyoMoveComesBackToWhereItStarted) {
    const Vector3 start{2, 3, 4};
    Transform* box = Box(start);
    // A loop count of -1 repeats without end, so the tween is still active after any number of
    // frames.
    Tween tween = Tweens::Move(box, {2, 8, 4}, 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    Frames(15);
    ExpectNear(box->position(), {2, 8, 4});
    Frames(15);
    ExpectNear(box->position(), start);
    Frames(15 * 6);
    ExpectNear(box->position(), start);
    EXPECT_TRUE(tween.IsActive());
    // 120 frames at 15 per cycle make 8 cycles, an even number, which is why the box is back at
    // its start.
    EXPECT_EQ(tween.CompletedLoops(), 8);
}

TEST_F(TweenTest, KillByTargetStopsThatTargetsTweensWithOrWithoutCompleting) {
    struct Case {
        const char* name;
        bool byTransform;  // kill by the Transform instead of its GameObject
        bool complete;
        bool valueKilled;  // the value tween's target is the GameObject itself
    };
    const std::vector<Case> cases = {
        {"game object", false, false, true},
        {"game object, completing", false, true, true},
        {"transform", true, false, false},
        {"transform, completing", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* box = Box({0, 0, 0});
        Transform* other = Box({0, 0, 0});
        int moveDone = 0, valueDone = 0;
        float value = 0;
        Tweens::Move(box, {9, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++moveDone; });
        Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).SetTarget(box->gameObject()).OnComplete([&] { ++valueDone; });
        Tween otherMove = Tweens::Move(other, {0, 9, 0}, 1.0f);
        Frames(6);
        const Vector3 killedAt = box->position();

        // The cast gives both branches of the conditional a common type, Object*.
        Tweens::Kill(c.byTransform ? static_cast<Object*>(box) : box->gameObject(), c.complete);
        EXPECT_FALSE(Tweens::IsTweening(box));
        // Killing by GameObject also stops tweens that target its Transform, but killing by
        // Transform leaves those that target the GameObject.
        EXPECT_EQ(Tweens::IsTweening(box->gameObject()), !c.valueKilled);
        if (c.complete) {
            EXPECT_EQ(box->position(), Vector3(9, 0, 0));
            EXPECT_EQ(moveDone, 1);
        } else {
            EXPECT_EQ(moveDone, 0);
        }
        if (c.valueKilled) {
            EXPECT_EQ(valueDone, c.complete ? 1 : 0);
        }
        if (c.valueKilled && c.complete) {
            EXPECT_EQ(value, 1.0f);
        }
        const float valueAtKill = value;

        Frames(30);
        EXPECT_EQ(box->position(), c.complete ? Vector3(9, 0, 0) : killedAt);
        EXPECT_EQ(moveDone, c.complete ? 1 : 0);
        if (c.valueKilled) {
            EXPECT_EQ(value, valueAtKill);
            EXPECT_EQ(valueDone, c.complete ? 1 : 0);
        } else {
            // The surviving value tween has had 6 + 30 frames, more than its one second, so it ran
            // to its end and completed normally.
            EXPECT_EQ(value, 1.0f);
            EXPECT_EQ(valueDone, 1);
        }
        EXPECT_EQ(other->position(), Vector3(0, 9, 0));
        EXPECT_FALSE(otherMove.IsActive());
        // The callbacks refer to locals of this loop pass, so no tween may outlive it.
        Tweens::KillAll();
    }
}

TEST_F(TweenTest, TweensOfADestroyedObjectStopWithoutCallbacks) {
    Transform* box = Box();
    int updates = 0, completed = 0;
    Tween move = Tweens::Move(box, {5, 5, 5}, 1.0f).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completed; });
    Tween value = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float) { ++updates; }).SetTarget(box->gameObject());
    Frames(5);
    // Five frames with two counted calls each: OnUpdate of the move and the setter of the value
    // tween.
    EXPECT_EQ(updates, 10);

    Object::Destroy(box->gameObject());
    // The handles report inactive straight after Destroy, without waiting for a frame.
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(value.IsActive());
    Frames(40);
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // Handles of stopped tweens may still be used; completing or killing through them does nothing
    // and fires no callback.
    move.Complete();
    move.Kill(true);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, TransformTweenGivenAnotherTargetStillStopsWithItsTransform) {
    Transform* holder = Box();
    Transform* child = Box();
    child->SetParent(holder);
    int updates = 0;
    // SetTarget changes the object the tween is found under, but the tween still writes to the
    // child's Transform and so must also end with it, even though the holder lives on.
    Tween tween = Tweens::Move(child, {3, 0, 0}, 1.0f).SetTarget(holder->gameObject()).OnUpdate([&] { ++updates; });
    Frames(2);
    Object::Destroy(child->gameObject());
    Frames(40);
    EXPECT_EQ(updates, 2);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(holder->gameObject()));
}

TEST_F(TweenTest, ObjectDestroyedDuringAFrameStopsItsTweensFromTheNextFrame) {
    Transform* box = Box();
    int updates = 0;
    Tweens::Scale(box, 3.0f, 1.0f).OnUpdate([&] { ++updates; });
    // 0.1 s is three frames, so the box is destroyed during the third. Its tween counts three
    // updates and none after that.
    Tweens::DelayedCall(0.1f, [&] { Object::Destroy(box->gameObject()); });
    Frames(10);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, OnUpdateRunsOnceEveryFrameWhileTheValueMoves) {
    std::vector<float> seen;
    float value = 0;
    Tweens::Value(0.0f, 1.0f, 0.5f, [&](float v) { value = v; }).OnUpdate([&] { seen.push_back(value); });
    for (int frame = 1; frame <= 20; ++frame) {
        Frames(1);
        // A 0.5 s tween lasts 15 frames, so the count follows the frame number up to 15 and then
        // stays there.
        EXPECT_EQ(seen.size(), static_cast<size_t>(std::min(frame, 15))) << frame;
    }
    // Strictly rising values show that the setter runs before OnUpdate in every frame; the
    // callback sees the new value.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]) << i;
    EXPECT_EQ(seen.back(), 1.0f);
}

TEST_F(TweenTest, CompleteDuringTheDelayStartsThenEnds) {
    Transform* box = Box({1, 1, 1});
    std::vector<std::string> calls;
    Tween tween = Tweens::LocalMove(box, {2, 2, 2}, 1.0f)
                      .SetDelay(5.0f)
                      .OnStart([&] { calls.push_back("start"); })
                      .OnComplete([&] { calls.push_back("complete"); });
    Frames(3);
    // Skips the rest of the delay and the whole duration, yet OnStart still has to run before
    // OnComplete.
    tween.Complete();
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete"}));
    EXPECT_EQ(box->localPosition(), Vector3(2, 2, 2));
    tween.Complete();
    // 200 frames are about 6.7 s, longer than the 5 s delay plus the 1 s duration, so a tween that
    // was still alive would show itself.
    Frames(200);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(TweenTest, PauseHoldsTheTweenUntilPlay) {
    float value = 0;
    Tween tween = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).SetEase(Ease::Linear);
    Frames(6);
    tween.Pause();
    // Long enough to finish the tween if it were running; the value stays at 6/30 = 0.2.
    Frames(30);
    EXPECT_NEAR(value, 0.2f, 1e-4f);
    EXPECT_NEAR(tween.Elapsed(), 0.2f, 1e-4f);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    // A paused tween counts as active though it is not playing, so it can be resumed.
    EXPECT_EQ(Tweens::ActiveCount(), 1);

    tween.Play();
    // 6 + 24 frames complete the second; the 30 paused ones do not count.
    Frames(24);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, KillingFromCallbacksIsSafeAndNewTweensStartNextFrame) {
    float a = 0, b = 0, late = -1;
    int bCompleted = 0;
    Tween lateTween;
    Tween tb = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { b = v; }).OnComplete([&] { ++bCompleted; });
    // Declared apart from its creation because the callback below captures it and uses it later.
    Tween ta;
    ta = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { a = v; }).OnUpdate([&] {
        if (Time::frameCount() != 3) return;
        // Kills all tweens, including the one whose callback is running, while the update pass is
        // still going on. The pass must cope with its list changing under it.
        Tweens::KillAll();
        lateTween = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { late = v; }).SetEase(Ease::Linear);
        ta.Kill();  // already dead: harmless
    });
    Frames(3);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
    EXPECT_TRUE(lateTween.IsActive());
    EXPECT_EQ(late, -1.0f);  // not run in the pass that created it
    const float aAtKill = a, bAtKill = b;

    Frames(1);
    // One frame of a linear one-second tween, so it began at zero in this frame and made up no
    // time from the last.
    EXPECT_NEAR(late, 1.0f / 30.0f, 1e-5f);
    Frames(40);
    EXPECT_EQ(a, aAtKill);
    EXPECT_EQ(b, bAtKill);
    EXPECT_EQ(bCompleted, 0);
    EXPECT_EQ(late, 1.0f);
}

TEST_F(TweenTest, CompletingInsideItsOwnCallbacksEndsItOnce) {
    int updates = 0, completed = 0;
    Tween tween;
    tween = Tweens::Value(0.0f, 1.0f, 1.0f, [](float) {})
                .OnUpdate([&] {
                    ++updates;
                    // Complete applies the end value and runs OnUpdate again, which calls Complete
                    // once more. That nested call has to do nothing, or the two would recurse
                    // without end.
                    tween.Complete();
                })
                .OnComplete([&] {
                    ++completed;
                    // Asks for completion from within the completion callback, which must not fire
                    // it a second time.
                    tween.Kill(true);
                });
    Frames(5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(updates, 2);  // the first frame's, then the one at the end value
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndOnlyThatTweenStops) {
    // The error log is shared by the whole process, so old entries must go before the count below
    // means anything.
    Log::ClearErrors();
    float other = 0;
    Tween bad = Tweens::Value(0.0f, 1.0f, 1.0f, [](float v) {
        // Lets the first small values pass and throws midway, so the exception comes out of a
        // running update pass. The pass has to catch it, log it and go on to the other tween.
        if (v > 0.1f) throw std::runtime_error("setter broke");
    });
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { other = v; });
    Frames(30);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_EQ(other, 1.0f);
    ASSERT_EQ(Log::Errors().size(), 1u);
    EXPECT_NE(Log::Errors()[0].find("setter broke"), std::string::npos);
    Log::ClearErrors();
}

TEST_F(TweenTest, RotateTakesTheShortWayUnlessAskedToTurnBeyond360) {
    Transform* shortWay = Box();
    shortWay->SetEulerAngles({0, 350, 0});
    // From 350 to 10 degrees the short way is 20 degrees through 0, so halfway is the identity.
    // The long way back would be at 180 there.
    Tweens::Rotate(shortWay, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    Transform* spinner = Box();
    // 720 degrees is the same orientation as the start, so a short-way rotation would not move at
    // all. Beyond360 makes both turns, one of them done after 15 frames.
    Tweens::LocalRotate(spinner, {0, 0, 720}, 1.0f, RotateMode::Beyond360).SetEase(Ease::Linear);

    Frames(15);
    EXPECT_LT(Quaternion::Angle(shortWay->rotation(), Quaternion::identity()), 0.01f);
    EXPECT_LT(Quaternion::Angle(spinner->localRotation(), Quaternion::identity()), 0.01f);
    Frames(8);  // 23 frames: 552 degrees
    EXPECT_LT(Quaternion::Angle(spinner->localRotation(), Quaternion::Euler(0, 0, 192)), 0.01f);
    Frames(7);
    EXPECT_LT(Quaternion::Angle(shortWay->rotation(), Quaternion::Euler(0, 10, 0)), 0.01f);
    EXPECT_LT(Quaternion::Angle(spinner->localRotation(), Quaternion::identity()), 0.01f);
}

TEST_F(TweenTest, RotateQuaternionEndsOnTheTargetRotation) {
    Transform* box = Box();
    const Quaternion to = Quaternion::Euler(30, 60, 90);
    // OutBack overshoots the target before settling, so the rotation is taken past the end value
    // on the way and must still finish on it.
    Tweens::RotateQuaternion(box, to, 0.5f).SetEase(Ease::OutBack);
    Frames(15);
    EXPECT_LT(Quaternion::Angle(box->rotation(), to), 0.01f);
}

TEST_F(TweenTest, MoveIsWorldSpaceAndLocalMoveIsParentSpace) {
    Transform* parent = Box({10, 0, 0});
    Transform* world = Box();
    Transform* local = Box();
    world->SetParent(parent);
    local->SetParent(parent);
    Tweens::Move(world, {1, 2, 3}, 0.2f);
    Tweens::LocalMove(local, {1, 2, 3}, 0.2f);
    Frames(6);
    // The parent sits at x = 10, so the world move has to end at local x = -9, while the local
    // move ends at world x = 11.
    ExpectNear(world->position(), {1, 2, 3});
    ExpectNear(local->position(), {11, 2, 3});
}

TEST_F(TweenTest, SingleAxisMovesRunSideBySide) {
    Transform* box = Box({0, 0, 7});
    Tweens::MoveX(box, 4.0f, 0.5f);
    Tweens::MoveY(box, -3.0f, 1.0f);
    // MoveX finishes after 15 frames and MoveY after 30. Each writes its own axis, so x stays at 4
    // while y goes on, and z is never touched.
    Frames(30);
    EXPECT_EQ(box->position(), Vector3(4, -3, 7));
}

TEST_F(TweenTest, ValueDrivesAnyLerpableTypeWithACustomCurve) {
    Color color = Color::clear();
    Vector2 point;
    // SetEase also takes a function in place of a named curve; at half time it gives 0.5 cubed,
    // 0.125, for every channel.
    Tweens::Value(Color::clear(), Color::white(), 1.0f, [&](Color c) { color = c; }).SetEase([](float t) { return t * t * t; });
    Tweens::Value(Vector2(0, 0), Vector2(4, -8), 1.0f, [&](Vector2 v) { point = v; }).SetEase(Ease::Linear);
    Frames(15);
    EXPECT_NEAR(color.a, 0.125f, 1e-4f);
    EXPECT_NEAR(color.r, 0.125f, 1e-4f);
    EXPECT_NEAR(point.x, 2.0f, 1e-4f);
    EXPECT_NEAR(point.y, -4.0f, 1e-4f);
    Frames(15);
    EXPECT_EQ(color, Color::white());
    EXPECT_EQ(point, Vector2(4, -8));
}

TEST_F(TweenTest, DelayedCallFiresOnceAfterItsDelay) {
    int calls = 0;
    Tweens::DelayedCall(0.5f, [&] { ++calls; });
    // One frame short of the 15 that make up the delay.
    Frames(14);
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    Frames(30);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, ARuntimeResetDropsEveryTweenAndTweensWorkAgainAfterwards) {
    int calls = 0;
    Tween before = Tweens::DelayedCall(0.1f, [&] { ++calls; });
    Runtime::ResetForTests();
    EXPECT_FALSE(before.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // Scene 0 is loaded again without being registered again: TearDown clears the registry
    // separately from the runtime reset.
    SceneManager::LoadScene(0);

    Tweens::DelayedCall(0.1f, [&] { calls += 10; });
    Frames(5);
    // The old call would have added 1 and the new one adds 10, so exactly 10 shows that the
    // dropped call never ran.
    EXPECT_EQ(calls, 10);
}

}  // namespace
}  // namespace Engine
