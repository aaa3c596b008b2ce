/*
 * Checks keyframe curves: evaluation against values worked by hand, the rules for editing keys,
 * and reading and writing JSON. Between two keys the curve is a cubic Hermite segment, shaped by
 * the left key's out tangent and the right key's in tangent; outside the keys it holds the end
 * values. JSON comes in a long form with explicit tangents and a short form of points joined by
 * straight lines. A failed parse must leave the target curve as it was and name the faulty part.
 */
#include "engine/math/animation_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

namespace Engine {
namespace {

// The name appears only in failure messages, so several cases may share one.
struct EvalCase {
    const char* name;
    AnimationCurve curve;
    float time;
    float expected;
};

// Time is first mapped to s between 0 and 1 within its segment. For the scaled ease, time 11 in 10
// to 14 gives s = 0.25 and h01 = -2/64 + 3/16 = 0.15625, so the value is 100 + 100 * 0.15625 =
// 115.625.
class AnimationCurveEvalTest : public ::testing::TestWithParam<EvalCase> {};

TEST_P(AnimationCurveEvalTest, MatchesHandWorkedValue) {
    const EvalCase& c = GetParam();
    EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.name << " at " << c.time;
}

// h00 = 2s^3 - 3s^2 + 1, h10 = s^3 - 2s^2 + s, h01 = -2s^3 + 3s^2, h11 = s^3 - s^2.
INSTANTIATE_TEST_SUITE_P(
    HandWorked, AnimationCurveEvalTest,
    ::testing::Values(
        EvalCase{"linear", AnimationCurve::Linear(0, 0, 1, 10), 0.25f, 2.5f},
        EvalCase{"linear", AnimationCurve::Linear(0, 0, 1, 10), 0.5f, 5.0f},
        // The tangent must be scaled by the 4 s gap: otherwise the middle would not be on the line.
        EvalCase{"linear, long gap", AnimationCurve::Linear(2, 10, 6, 2), 3.0f, 8.0f},
        EvalCase{"linear, long gap", AnimationCurve::Linear(2, 10, 6, 2), 5.0f, 4.0f},
        EvalCase{"ease in-out middle", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        EvalCase{"ease in-out quarter: h01(0.25)", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        EvalCase{"ease in-out scaled", AnimationCurve::EaseInOut(10, 100, 14, 200), 11.0f, 115.625f},
        EvalCase{"before the first key", AnimationCurve::Linear(1, 3, 2, 5), -4.0f, 3.0f},
        EvalCase{"after the last key", AnimationCurve::Linear(1, 3, 2, 5), 9.0f, 5.0f},
        // out 2 over a 2 s gap at s = 0.5: h10 * dt * out = 0.125 * 2 * 2.
        EvalCase{"out tangent", AnimationCurve({{0, 0, 0, 2}, {2, 0, 0, 0}}), 1.0f, 0.5f},
        // in 2: h11 * dt * in = -0.125 * 2 * 2.
        EvalCase{"in tangent", AnimationCurve({{0, 0, 0, 0}, {2, 0, 2, 0}}), 1.0f, -0.5f},
        // The left key's in tangent and the right key's out tangent play no part.
        EvalCase{"unused tangents", AnimationCurve({{0, 0, 50, 0}, {2, 0, 0, -50}}), 1.0f, 0.0f},
        EvalCase{"constant", AnimationCurve::Constant(0, 5, 7), 2.5f, 7.0f},
        EvalCase{"empty", AnimationCurve(), 1.0f, 0.0f}, EvalCase{"one key", AnimationCurve({{3, 4}}), -10.0f, 4.0f},
        EvalCase{"one key", AnimationCurve({{3, 4}}), 10.0f, 4.0f},
        EvalCase{"second segment of three", AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, -1}, {3, -1, -1, -1}}), 2.0f, 0.0f},
        EvalCase{"on a middle key", AnimationCurve({{0, 0}, {1, 9}, {2, 0}}), 1.0f, 9.0f}));

// Comparisons with NaN are false, so a plain test for a time before the first key would not catch
// it; the first value, 3, is still expected.
TEST(AnimationCurve, NaNTimeGivesTheFirstValue) {
    EXPECT_EQ(AnimationCurve::Linear(0, 3, 1, 5).Evaluate(std::nanf("")), 3.0f);
}

TEST(AnimationCurve, DegenerateHelpersGiveOneKey) {
    // Both times are 2, so a slope would divide by zero; one key with the first value is kept and
    // 9 is dropped.
    EXPECT_EQ(AnimationCurve::Linear(2, 5, 2, 9).Length(), 1);
    EXPECT_EQ(AnimationCurve::Linear(2, 5, 2, 9).Evaluate(3), 5.0f);
    EXPECT_EQ(AnimationCurve::EaseInOut(1, 1, 1, 2).Length(), 1);
}

TEST(AnimationCurve, KeysStaySortedAndTimesUnique) {
    AnimationCurve c;
    // AddKey returns the index where the key landed: 2 goes in at 0, then 0 goes in before it,
    // then 1 between them.
    EXPECT_EQ(c.AddKey(2, 20), 0);
    EXPECT_EQ(c.AddKey(0, 0), 0);
    EXPECT_EQ(c.AddKey(1, 10), 1);
    // A time already taken is refused with -1, and the old value of 10 stays.
    EXPECT_EQ(c.AddKey(1, 99), -1);
    ASSERT_EQ(c.Length(), 3);
    EXPECT_EQ(c.Keys()[1].value, 10.0f);
    c.RemoveKey(0);
    // An index past the end is ignored, so two keys remain, at times 1 and 2.
    c.RemoveKey(7);
    ASSERT_EQ(c.Length(), 2);
    EXPECT_EQ(c.Keys()[0].time, 1.0f);

    // Keys set in bulk may come in any order and are sorted by time.
    c.SetKeys({{5, 1}, {-1, 2}, {3, 3}});
    EXPECT_EQ(c.Keys()[0].time, -1.0f);
    EXPECT_EQ(c.Keys()[2].time, 5.0f);
}

TEST(AnimationCurve, SharedTimeMakesAJump) {
    // Unlike AddKey, the constructor accepts two keys at one time. At exactly that time the later
    // key decides, so the value is 5 and not 0.
    AnimationCurve c({{0, 0}, {1, 0}, {1, 5}, {2, 5}});
    EXPECT_NEAR(c.Evaluate(0.999f), 0.0f, 1e-4f);
    EXPECT_EQ(c.Evaluate(1.0f), 5.0f);
    EXPECT_EQ(c.Evaluate(1.5f), 5.0f);
}

TEST(AnimationCurveJson, LongForm) {
    // The keys are given out of order and the second lacks both tangents: loading sorts by time
    // and fills missing tangents with 0.
    auto json = nlohmann::json::parse(R"({"keys":[{"t":1,"v":4,"in":0.5,"out":2},{"t":0,"v":3}]})");
    AnimationCurve c;
    ASSERT_TRUE(AnimationCurve::FromJson(json, c));
    ASSERT_EQ(c.Length(), 2);
    EXPECT_EQ(c.Keys()[0], Keyframe(0, 3, 0, 0));
    EXPECT_EQ(c.Keys()[1], Keyframe(1, 4, 0.5f, 2));
}

TEST(AnimationCurveJson, ShortFormIsStraightSegments) {
    // Sorted, the points are (0,0), (1,10) and (3,10), so the slopes are 10 / 1 = 10 and 0 / 2 =
    // 0.
    auto json = nlohmann::json::parse("[[3, 10], [0, 0], [1, 10]]");
    AnimationCurve c;
    ASSERT_TRUE(AnimationCurve::FromJson(json, c));
    ASSERT_EQ(c.Length(), 3);
    // Each key takes the slopes of the segments beside it; end keys continue their one segment.
    EXPECT_EQ(c.Keys()[0], Keyframe(0, 0, 10, 10));
    EXPECT_EQ(c.Keys()[1], Keyframe(1, 10, 10, 0));
    EXPECT_EQ(c.Keys()[2], Keyframe(3, 10, 0, 0));
    // Tangents equal to the segment's slope make the cubic a straight line: 0.3 * 10 = 3.
    EXPECT_NEAR(c.Evaluate(0.3f), 3.0f, 1e-5f);
    EXPECT_NEAR(c.Evaluate(2.0f), 10.0f, 1e-5f);

    ASSERT_TRUE(AnimationCurve::FromJson(nlohmann::json::parse("[[2, 7]]"), c));
    // A single point has no segment to take a slope from, so its tangents are 0.
    EXPECT_EQ(c.Keys()[0], Keyframe(2, 7, 0, 0));
    // An empty list is valid and replaces the key already held in c.
    ASSERT_TRUE(AnimationCurve::FromJson(nlohmann::json::parse("[]"), c));
    EXPECT_EQ(c.Length(), 0);
}

TEST(AnimationCurveJson, RoundTripsAndWritesTidyNumbers) {
    AnimationCurve c({{0, 0.1f, 0, 1.5f}, {0.3f, 2, -0.25f, 0}, {1, 1, 0, 0}});
    nlohmann::json json = c.ToJson();
    // Widening 0.1f to double would print as 0.10000000149011612, so the writer has to shorten it.
    // The names come out alphabetically because nlohmann's default object is a sorted map.
    EXPECT_EQ(json["keys"][0].dump(), R"({"in":0.0,"out":1.5,"t":0.0,"v":0.1})");
    AnimationCurve back;
    // Going through text shows that the shortened numbers still read back as the same floats.
    ASSERT_TRUE(AnimationCurve::FromJson(nlohmann::json::parse(json.dump()), back));
    EXPECT_EQ(back, c);
}

// Pairs a faulty document with a piece of text that its error message must contain.
struct BadJson {
    const char* json;
    const char* mentions;
};

class AnimationCurveBadJsonTest : public ::testing::TestWithParam<BadJson> {};

TEST_P(AnimationCurveBadJsonTest, RejectsAndSaysWhy) {
    const BadJson& c = GetParam();
    // The target starts with keys of its own, so a partial write by a failed parse would show.
    AnimationCurve out = AnimationCurve::Linear(0, 1, 2, 3);
    const AnimationCurve before = out;
    std::string error;
    EXPECT_FALSE(AnimationCurve::FromJson(nlohmann::json::parse(c.json), out, &error)) << c.json;
    EXPECT_EQ(out, before);
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    // The error pointer may be left out; the parse must then fail in the same way.
    EXPECT_FALSE(AnimationCurve::FromJson(nlohmann::json::parse(c.json), out));
}

// The positions in messages count from 0. A null tangent is an error and not the same as a missing
// one, 1e300 is valid JSON but too large for a float, and two short-form points at one time would
// give a slope with a zero divisor.
INSTANTIATE_TEST_SUITE_P(Cases, AnimationCurveBadJsonTest,
                         ::testing::Values(BadJson{"5", "curve"}, BadJson{R"("linear")", "curve"},
                                           BadJson{"{}", "keys"}, BadJson{R"({"keys":{}})", "keys"},
                                           BadJson{R"({"keys":[{"v":1}]})", "\"t\""},
                                           BadJson{R"({"keys":[{"t":"0","v":1}]})", "\"t\""},
                                           BadJson{R"({"keys":[{"t":0}]})", "\"v\""},
                                           BadJson{R"({"keys":[{"t":0,"v":1},{"t":1,"v":1,"in":"x"}]})", "key 1"},
                                           BadJson{R"({"keys":[{"t":0,"v":1,"out":null}]})", "\"out\""},
                                           BadJson{R"({"keys":[[0,1]]})", "key 0"}, BadJson{"[[0,1],[1]]", "point 1"},
                                           BadJson{"[[0,1,2]]", "point 0"}, BadJson{R"([[0,"a"]])", "point 0"},
                                           BadJson{"[[0,true]]", "point 0"}, BadJson{"[[1e300,0]]", "point 0"},
                                           BadJson{"[[0,1],[0,2]]", "share"}));

}  // namespace
}  // namespace Engine
