/*
 * Checks the easing curves against a table of hand-computed midpoints. The table also drives the
 * tests of the end points and of out-of-range progress, so a curve added to it is covered by both.
 * A separate list of pairs checks that each Out curve is its In curve turned around.
 */
#include "engine/tween/ease.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace Engine {
namespace {

struct EaseCase {
    Ease ease;
    const char* name;
    float half;  // worked out by hand from the curve's formula
};

// The Back and Elastic curves leave the range 0 to 1 on the way: InBack at one half is 0.3377 -
// 0.4254, about -0.088, and OutElastic is 1 + 1/64. Code that uses a curve's result must not
// assume it stays within the range.
const std::vector<EaseCase> kEases = {
    {Ease::Linear, "Linear", 0.5f},
    {Ease::InQuad, "InQuad", 0.25f},
    {Ease::OutQuad, "OutQuad", 0.75f},
    {Ease::InOutQuad, "InOutQuad", 0.5f},
    {Ease::InCubic, "InCubic", 0.125f},
    {Ease::OutCubic, "OutCubic", 0.875f},
    {Ease::InOutCubic, "InOutCubic", 0.5f},
    {Ease::InQuart, "InQuart", 0.0625f},
    {Ease::OutQuart, "OutQuart", 0.9375f},
    {Ease::InOutQuart, "InOutQuart", 0.5f},
    {Ease::InSine, "InSine", 1.0f - std::sqrt(0.5f)},
    {Ease::OutSine, "OutSine", std::sqrt(0.5f)},
    {Ease::InOutSine, "InOutSine", 0.5f},
    {Ease::InExpo, "InExpo", 1.0f / 32.0f},
    {Ease::OutExpo, "OutExpo", 1.0f - 1.0f / 32.0f},
    {Ease::InOutExpo, "InOutExpo", 0.5f},
    {Ease::InBack, "InBack", 2.70158f / 8.0f - 1.70158f / 4.0f},
    {Ease::OutBack, "OutBack", 1.0f - 2.70158f / 8.0f + 1.70158f / 4.0f},
    {Ease::InOutBack, "InOutBack", 0.5f},
    {Ease::InBounce, "InBounce", 0.234375f},
    {Ease::OutBounce, "OutBounce", 0.765625f},
    {Ease::InOutBounce, "InOutBounce", 0.5f},
    {Ease::InElastic, "InElastic", -1.0f / 64.0f},
    {Ease::OutElastic, "OutElastic", 1.0f + 1.0f / 64.0f},
    {Ease::InOutElastic, "InOutElastic", 0.5f},
};

TEST(EaseTest, EveryCurveStartsAtZeroPassesItsMidpointAndEndsExactlyAtOne) {
    for (const EaseCase& c : kEases) {
        // The ends are compared exactly, so that an eased value starts and lands on its given
        // values; the midpoint allows for float rounding.
        EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f) << c.name;
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-5f) << c.name;
        EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f) << c.name;
    }
}

TEST(EaseTest, InAndOutCurvesMirrorEachOther) {
    const std::vector<std::pair<Ease, Ease>> pairs = {
        {Ease::InQuad, Ease::OutQuad},   {Ease::InCubic, Ease::OutCubic}, {Ease::InQuart, Ease::OutQuart},
        {Ease::InSine, Ease::OutSine},   {Ease::InExpo, Ease::OutExpo},   {Ease::InBack, Ease::OutBack},
        {Ease::InBounce, Ease::OutBounce}, {Ease::InElastic, Ease::OutElastic},
    };
    // Tests in(t) = 1 - out(1 - t). For InQuad at 0.3 that is 0.09, and OutQuad at 0.7 gives 0.91.
    for (auto [in, out] : pairs)
        for (float t : {0.1f, 0.3f, 0.7f, 0.9f})
            EXPECT_NEAR(Evaluate(in, t), 1.0f - Evaluate(out, 1.0f - t), 1e-5f) << static_cast<int>(in) << " at " << t;
}

TEST(EaseTest, ProgressOutsideTheRangeIsClamped) {
    for (const EaseCase& c : kEases) {
        EXPECT_EQ(Evaluate(c.ease, -0.5f), 0.0f) << c.name;
        EXPECT_EQ(Evaluate(c.ease, 1.5f), 1.0f) << c.name;
        // NaN fails every ordered comparison, so a clamp written without it in mind can let it
        // through; here it has to count as progress 0.
        EXPECT_EQ(Evaluate(c.ease, std::numeric_limits<float>::quiet_NaN()), 0.0f) << c.name;
    }
}

}  // namespace
}  // namespace Engine
