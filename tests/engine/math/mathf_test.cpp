/*
 * Checks the scalar maths helpers: rounding to int, clamping, interpolation, wrapping of ranges
 * and angles, tolerant comparison and damped motion. Tables hold the cases where one input has
 * several related results, such as round, floor and ceil. The SmoothDamp tests call it frame by
 * frame and pass the same velocity variable back in, because that variable carries the motion's
 * state. They check bounds on the path as well as the end point.
 */
#include "engine/math/mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

namespace Engine {
namespace {

// One input with its three results, so the functions can be compared on the same value.
struct RoundCase {
    float value;
    int round, floor, ceil;
};

class MathfRoundingTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(MathfRoundingTest, ToInt) {
    const RoundCase& c = GetParam();
    EXPECT_EQ(Mathf::RoundToInt(c.value), c.round) << c.value;
    EXPECT_EQ(Mathf::FloorToInt(c.value), c.floor) << c.value;
    EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceil) << c.value;
}

// A half goes to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2. NaN gives 0 in
// the three functions.
INSTANTIATE_TEST_SUITE_P(
    HalvesToEven, MathfRoundingTest,
    ::testing::Values(RoundCase{0.5f, 0, 0, 1}, RoundCase{1.5f, 2, 1, 2}, RoundCase{2.5f, 2, 2, 3},
                      RoundCase{3.5f, 4, 3, 4}, RoundCase{-0.5f, 0, -1, 0}, RoundCase{-1.5f, -2, -2, -1},
                      RoundCase{-2.5f, -2, -3, -2}, RoundCase{2.4f, 2, 2, 3}, RoundCase{2.6f, 3, 2, 3},
                      RoundCase{-2.6f, -3, -3, -2}, RoundCase{0.0f, 0, 0, 0}, RoundCase{7.0f, 7, 7, 7},
                      // Out of range saturates instead of being undefined.
                      RoundCase{1e20f, INT_MAX, INT_MAX, INT_MAX}, RoundCase{-1e20f, INT_MIN, INT_MIN, INT_MIN},
                      RoundCase{std::numeric_limits<float>::quiet_NaN(), 0, 0, 0}));

TEST(Mathf, ClampTolerantOfReversedRange) {
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::Clamp(-1.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(7, 1, 5), 5);
    // With the limits swapped, 2 is below the first limit of 3, and that limit is returned.
    EXPECT_EQ(Mathf::Clamp(2.0f, 3.0f, 1.0f), 3.0f);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
}

TEST(Mathf, LerpAndInverseLerp) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, 0.25f), 12.5f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, 2.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, -1.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10, 20, 2.0f), 30.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 12.5f), 0.25f);
    // A falling range works too: (12.5 - 20) / (10 - 20) = 0.75.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(20, 10, 12.5f), 0.75f);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 30), 1.0f);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 0), 0.0f);
    // A range of no width would divide by zero, so the answer is 0 whether or not the value lies
    // on it.
    EXPECT_EQ(Mathf::InverseLerp(5, 5, 5), 0.0f);
    EXPECT_EQ(Mathf::InverseLerp(5, 5, 9), 0.0f);
}

TEST(Mathf, SignTreatsZeroAsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.001f), -1.0f);
}

TEST(Mathf, MoveTowardsStopsAtTarget) {
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    // The step is a distance without a sign; the direction comes from the target.
    EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3.0f);
    // 9 + 3 = 12 would pass the target, so the target itself is returned.
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
}

// Repeat starts again at 0 after length, while PingPong runs back and has a period of twice the
// length. For t = 2.5 and length 2 they give 2.5 - 2 = 0.5 and 4 - 2.5 = 1.5. Negative times wrap
// upwards: -0.5 repeats as 1.5.
struct WrapCase {
    float t, length, repeat, pingPong;
};

class MathfWrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(MathfWrapTest, RepeatAndPingPong) {
    const WrapCase& c = GetParam();
    EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5f) << c.t;
    EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f) << c.t;
}

INSTANTIATE_TEST_SUITE_P(Cases, MathfWrapTest,
                         ::testing::Values(WrapCase{0.5f, 2, 0.5f, 0.5f}, WrapCase{2.5f, 2, 0.5f, 1.5f},
                                           WrapCase{3.5f, 2, 1.5f, 0.5f}, WrapCase{4.0f, 2, 0.0f, 0.0f},
                                           WrapCase{-0.5f, 2, 1.5f, 0.5f}, WrapCase{-2.5f, 2, 1.5f, 1.5f}));

// The difference lies above -180 and goes up to 180 inclusive: a half turn stays +180, but 181
// becomes -179. From 350 to 10 it is -340 + 360 = 20.
struct AngleCase {
    float current, target, delta;
};

class MathfAngleTest : public ::testing::TestWithParam<AngleCase> {};

TEST_P(MathfAngleTest, DeltaAngleTakesTheShortWay) {
    const AngleCase& c = GetParam();
    EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f) << c.current << " -> " << c.target;
}

INSTANTIATE_TEST_SUITE_P(Cases, MathfAngleTest,
                         ::testing::Values(AngleCase{10, 30, 20}, AngleCase{30, 10, -20}, AngleCase{350, 10, 20},
                                           AngleCase{10, 350, -20}, AngleCase{0, 180, 180}, AngleCase{0, 181, -179},
                                           AngleCase{-720, 90, 90}, AngleCase{45, 45 + 3600, 0}));

TEST(Mathf, LerpAngleAndMoveTowardsAngleWrap) {
    // The result is 350 + 20 * 0.5 and is not wrapped back to 0, so callers may get angles outside
    // 0 to 360.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 0.5f), 0.0f, 1e-4f);
    // The factor is limited to 1, so the target of 90 is not passed.
    EXPECT_NEAR(Mathf::LerpAngle(0, 90, 2.0f), 90.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
    // Within reach the target comes back as given, not re-wrapped.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10.0f);
}

TEST(Mathf, ApproximatelyIsRelative) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    // The allowed gap grows with the values: 0.5 is accepted at a million, while 0.0001 is refused
    // at 1.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    // Next to zero there is almost no tolerance, so even a tiny value counts as different.
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(MathfSmoothDamp, FirstStepMatchesTheSpringFormula) {
    // omega = 2, x = 0.2, decay = 1 / (1 + x + 0.48x^2 + 0.235x^3) = 0.8189470;
    // temp = (0 + 2 * -10) * 0.1 = -2; v = (0 - 2 * -2) * decay; out = 10 + (-10 - 2) * decay.
    float velocity = 0;
    // The velocity is both input and output. By the numbers above, out = 10 - 12 * 0.8189470 =
    // 0.172636 and velocity = 4 * 0.8189470 = 3.275788.
    float out = Mathf::SmoothDamp(0, 10, velocity, 1.0f, Mathf::Infinity, 0.1f);
    EXPECT_NEAR(out, 0.172636f, 1e-5f);
    EXPECT_NEAR(velocity, 3.275788f, 1e-5f);
}

TEST(MathfSmoothDamp, ArrivesWithoutOvershoot) {
    float pos = 0, velocity = 0, previous = 0;
    // 600 frames are ten seconds, or twenty smoothing times, which is ample for settling.
    for (int i = 0; i < 600; ++i) {
        pos = Mathf::SmoothDamp(pos, 10, velocity, 0.5f, Mathf::Infinity, 1.0f / 60.0f);
        ASSERT_LE(pos, 10.0f);
        // The position may not move backwards either, so swinging around the target would fail.
        ASSERT_GE(pos, previous);
        previous = pos;
    }
    EXPECT_NEAR(pos, 10.0f, 1e-3f);
    EXPECT_NEAR(velocity, 0.0f, 1e-2f);
}

TEST(MathfSmoothDamp, LargeStepDoesNotPassTheTarget) {
    float velocity = 0;
    // The step of 5 s is fifty times the smoothing time, far beyond where a simple integration
    // would stay stable.
    float out = Mathf::SmoothDamp(0, 1, velocity, 0.1f, Mathf::Infinity, 5.0f);
    EXPECT_LE(out, 1.0f);
    EXPECT_GE(out, 0.0f);
}

TEST(MathfSmoothDamp, MaxSpeedLimitsTravel) {
    float pos = 0, velocity = 0;
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 60; ++i) {
        float before = pos;
        pos = Mathf::SmoothDamp(pos, 100, velocity, 0.3f, 5.0f, dt);
        // The extra one percent allows for rounding in the measured speed.
        ASSERT_LE((pos - before) / dt, 5.0f * 1.01f);
    }
    // One second at a limit of 5 covers at most 5 units; passing 4 shows that the limit is nearly
    // reached and not merely respected.
    EXPECT_GT(pos, 4.0f);
    EXPECT_LT(pos, 5.0f);
}

// A frame with no elapsed time must leave both position and velocity as they were, so motion
// resumes at the same speed.
TEST(MathfSmoothDamp, ZeroDeltaTimeChangesNothing) {
    float velocity = 2.0f;
    EXPECT_EQ(Mathf::SmoothDamp(1, 10, velocity, 0.3f, Mathf::Infinity, 0.0f), 1.0f);
    EXPECT_EQ(velocity, 2.0f);
}

TEST(MathfSmoothDamp, VectorFollowsTheScalarAlongAnAxisAndLimitsMagnitude) {
    float sv = 0;
    Vector3 vv;
    float s = Mathf::SmoothDamp(0, 10, sv, 1.0f, Mathf::Infinity, 0.1f);
    Vector3 v = Mathf::SmoothDamp(Vector3::zero(), Vector3(0, 0, 10), vv, 1.0f, Mathf::Infinity, 0.1f);
    // Along a single axis the vector form has to give the scalar result, in position and in
    // velocity.
    EXPECT_NEAR(v.z, s, 1e-6f);
    EXPECT_NEAR(vv.z, sv, 1e-6f);

    // Diagonal travel is limited by length, not per axis.
    Vector3 pos, velocity;
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 60; ++i) {
        Vector3 before = pos;
        pos = Mathf::SmoothDamp(pos, Vector3(100, 100, 0), velocity, 0.3f, 5.0f, dt);
        // Limiting x and y separately would allow 5 * 1.414 = 7.07 along the diagonal and fail
        // here.
        ASSERT_LE((pos - before).Magnitude() / dt, 5.0f * 1.01f);
    }
    EXPECT_GT(pos.Magnitude(), 4.0f);
}

TEST(MathfSmoothDamp, VectorArrivesWithoutOvershoot) {
    Vector3 pos(1, 2, 3), velocity;
    Vector3 target(-4, 0, 8);
    for (int i = 0; i < 600; ++i) {
        pos = Mathf::SmoothDamp(pos, target, velocity, 0.4f, Mathf::Infinity, 1.0f / 60.0f);
        // The first vector points from start to target. The product is negative while the position
        // is short of the target and turns positive once it has passed it; the small allowance
        // covers rounding.
        ASSERT_LE(Vector3::Dot(target - Vector3(1, 2, 3), pos - target), 1e-4f);
    }
    EXPECT_LT(Vector3::Distance(pos, target), 1e-3f);
}

}  // namespace
}  // namespace Engine
