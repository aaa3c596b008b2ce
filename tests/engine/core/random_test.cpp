/*
 * Checks the random generator from its raw 64-bit output up to ranges, points and rotations. Exact
 * tests compare known sequences, or solve backwards for a state whose next output is a chosen
 * value, which lets them hit the extreme ends of a range. Statistical tests draw thousands of
 * values from a fixed seed, so every run sees the same draws. The last test works on the shared
 * global generator and puts its state back afterwards.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>

namespace Engine {
namespace {

// Undoes a left rotation by k. k must lie between 1 and 63, since 0 would shift by the full 64
// bits, which is undefined.
constexpr std::uint64_t Rotr(std::uint64_t x, int k) { return (x >> k) | (x << (64 - k)); }

// Inverse of an odd number modulo 2^64 (Newton's iteration doubles the correct bits each step).
constexpr std::uint64_t InverseOdd(std::uint64_t a) {
    std::uint64_t x = a;
    // An odd number is its own inverse modulo 8, so x starts with 3 correct bits. Five steps give
    // 6, 12, 24, 48 and 96, enough for 64.
    for (int i = 0; i < 5; ++i) x *= 2 - a * x;
    return x;
}

// xoshiro256** outputs rotl(s1 * 5, 7) * 9, so choosing s1 forces the next output exactly.
RandomState StateProducing(std::uint64_t output) {
    // Undoes the output steps in reverse order. For output 11520: dividing by 9 gives 1280,
    // rotating right by 7 gives 10, dividing by 5 gives s1 = 2.
    std::uint64_t s1 = Rotr(output * InverseOdd(9), 7) * InverseOdd(5);
    // The other words do not affect the next output. Being nonzero, they keep the state from being
    // all zero when s1 comes out as 0.
    return RandomState{{0x1234, s1, 0x5678, 0x9ABC}};
}

TEST(Random, MatchesTheReferenceGenerators) {
    // Published first outputs of xoshiro256** from state {1, 2, 3, 4} and of splitmix64 from 0.
    Random r;
    r.SetState(RandomState{{1, 2, 3, 4}});
    EXPECT_EQ(r.NextU64(), 11520u);
    // The first step turns s1 into 2 ^ (3 ^ 1) = 0, so a zero output is correct here.
    EXPECT_EQ(r.NextU64(), 0u);
    EXPECT_EQ(r.NextU64(), 1509978240u);
    EXPECT_EQ(r.NextU64(), 1215971899390074240u);
    r.Seed(0);
    // Seeding fills the state words with successive splitmix64 outputs.
    EXPECT_EQ(r.State().s[0], 0xE220A8397B1DCDAFULL);
    EXPECT_EQ(r.State().s[1], 0x6E789E6AA1B965F4ULL);
}

TEST(Random, SameSeedSameSequenceAndDifferentSeedsDiffer) {
    Random a(42), b(42), c(43);
    // Two seeds may agree on a single draw by chance, so one difference in the whole run is
    // enough.
    bool anyDifferent = false;
    for (int i = 0; i < 100; ++i) {
        std::uint64_t x = a.NextU64();
        EXPECT_EQ(x, b.NextU64());
        anyDifferent |= x != c.NextU64();
    }
    EXPECT_TRUE(anyDifferent);
    a.Seed(7);
    b.Seed(7);
    EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    EXPECT_EQ(a.Value(), b.Value());
}

TEST(Random, StateRestoresTheSequence) {
    Random r(99);
    // Moves off the freshly seeded state, so the saved one lies in the middle of a sequence.
    for (int i = 0; i < 5; ++i) r.NextU64();
    RandomState saved = r.State();
    std::uint64_t first[10];
    for (auto& x : first) x = r.NextU64();
    r.SetState(saved);
    for (auto x : first) EXPECT_EQ(r.NextU64(), x);
}

TEST(Random, AllZeroStateIsReplacedBySeedZero) {
    Random r;
    // From an all-zero state xoshiro would produce zeros for ever, so SetState has to replace it.
    r.SetState(RandomState{});
    Random expected(0);
    EXPECT_EQ(r.State(), expected.State());
    EXPECT_NE(r.NextU64(), 0u);
}

TEST(Random, ValueReachesBothEnds) {
    Random r;
    r.SetState(StateProducing(0));
    EXPECT_EQ(r.Value(), 0.0f);
    // The largest raw output must map to exactly 1, so Value includes both ends.
    r.SetState(StateProducing(~0ULL));
    EXPECT_EQ(r.Value(), 1.0f);
}

TEST(Random, FloatRangeReachesBothEndsExactly) {
    // In float arithmetic -2.7f + (0.9f - -2.7f) * 1 is 0.89999986f; the end must still come out exact.
    Random r;
    r.SetState(StateProducing(~0ULL));
    EXPECT_EQ(r.Range(-2.7f, 0.9f), 0.9f);
    r.SetState(StateProducing(0));
    EXPECT_EQ(r.Range(-2.7f, 0.9f), -2.7f);
    r.SetState(StateProducing(~0ULL));
    // With the arguments reversed, the largest output still lands on the second argument.
    EXPECT_EQ(r.Range(5.0f, -3.0f), -3.0f);
}

TEST(Random, FloatRangeStaysInside) {
    Random r(5);
    for (int i = 0; i < 10000; ++i) {
        float v = r.Range(-2.5f, 7.25f);
        ASSERT_GE(v, -2.5f);
        ASSERT_LE(v, 7.25f);
        float u = r.Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
}

TEST(Random, IntRangeExcludesTheUpperEnd) {
    Random r(1);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) seen.insert(r.Range(0, 2));
    EXPECT_EQ(seen, (std::set<int>{0, 1}));
    seen.clear();
    for (int i = 0; i < 2000; ++i) seen.insert(r.Range(-3, 3));
    EXPECT_EQ(seen, (std::set<int>{-3, -2, -1, 0, 1, 2}));
}

TEST(Random, IntRangeEmptyOrReversedGivesTheLowerArgument) {
    Random r(1);
    EXPECT_EQ(r.Range(5, 5), 5);
    // The first argument comes back even when it is the larger one.
    EXPECT_EQ(r.Range(5, 3), 5);
    EXPECT_EQ(r.Range(-1, -4), -1);
}

TEST(Random, IntRangeSpanningAllIntsDoesNotOverflow) {
    Random r(3);
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        // The width of this range is 2^32 - 1, too large for an int, so it cannot be computed in
        // signed 32-bit arithmetic.
        int v = r.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, IntRangeIsEven) {
    Random r(11);
    int counts[6] = {};
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) counts[r.Range(0, 6)]++;
    // Expects 10000 per value, give or take 500. The standard deviation is about 91, so an even
    // generator stays well inside.
    for (int c : counts) EXPECT_NEAR(c, draws / 6, draws / 6 / 20);
}

TEST(Random, InsideUnitShapesStayInsideAndFillThem) {
    Random r(8);
    Vector2 sum2;
    Vector3 sum3;
    float maxMag2 = 0, maxMag3 = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        Vector2 p = r.InsideUnitCircle();
        Vector3 q = r.InsideUnitSphere();
        ASSERT_LE(p.Magnitude(), 1.0f);
        ASSERT_LE(q.Magnitude(), 1.0f);
        maxMag2 = std::max(maxMag2, p.Magnitude());
        maxMag3 = std::max(maxMag3, q.Magnitude());
        sum2 += p;
        sum3 += q;
    }
    // With even filling, about 2% of the disc's points and 3% of the ball's lie beyond 0.99,
    // roughly 400 and 600 of these draws.
    EXPECT_GT(maxMag2, 0.99f);
    EXPECT_GT(maxMag3, 0.99f);
    EXPECT_LT((sum2 / n).Magnitude(), 0.02f);
    EXPECT_LT((sum3 / n).Magnitude(), 0.02f);
}

TEST(Random, OnUnitSphereIsUnitLengthAndCentred) {
    Random r(9);
    Vector3 sum;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        Vector3 p = r.OnUnitSphere();
        ASSERT_NEAR(p.Magnitude(), 1.0f, 1e-5f);
        sum += p;
    }
    // Independent unit vectors average to a length of about 1 / sqrt(20000) = 0.007, so 0.02
    // leaves room for chance but not for a clear lean.
    EXPECT_LT((sum / n).Magnitude(), 0.02f);
}

TEST(Random, RotationIsUnitAndUnbiased) {
    Random r(10);
    Vector3 sumForward, sumUp;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        Quaternion q = r.Rotation();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        // Two axes are followed because one can hide a bias: turning only about up would leave the
        // up average at length 1.
        sumForward += q * Vector3::forward();
        sumUp += q * Vector3::up();
    }
    EXPECT_LT((sumForward / n).Magnitude(), 0.02f);
    EXPECT_LT((sumUp / n).Magnitude(), 0.02f);
}

TEST(Random, GlobalIsOneInstance) {
    EXPECT_EQ(&GlobalRandom(), &Random::Global());
    // Saved and restored because other code in the process draws from the same generator.
    RandomState before = GlobalRandom().State();
    GlobalRandom().Seed(123);
    Random expected(123);
    // Seeded through one accessor and drawn through the other, so the two must share state.
    EXPECT_EQ(Random::Global().NextU64(), expected.NextU64());
    GlobalRandom().SetState(before);
}

}  // namespace
}  // namespace Engine
