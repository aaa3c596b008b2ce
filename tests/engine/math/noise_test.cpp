#include "engine/math/noise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

TEST(PerlinNoise, StaysInUnitRangeAndUsesIt) {
    float lo = 1, hi = 0;
    double sum = 0;
    int n = 0;
    // Dense grid over several cells on both sides of zero, off the lattice.
    for (float y = -20.0f; y <= 20.0f; y += 0.037f) {
        for (float x = -20.0f; x <= 20.0f; x += 0.037f) {
            float v = PerlinNoise(x, y);
            ASSERT_GE(v, 0.0f) << x << ", " << y;
            ASSERT_LE(v, 1.0f) << x << ", " << y;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            sum += v;
            ++n;
        }
    }
    // A broken gradient table would flatten or bias the noise.
    EXPECT_LT(lo, 0.2f);
    EXPECT_GT(hi, 0.8f);
    EXPECT_NEAR(sum / n, 0.5, 0.05);
}

TEST(PerlinNoise, IsHalfOnTheLattice) {
    for (int y = -5; y <= 5; ++y) {
        for (int x = -5; x <= 5; ++x) EXPECT_FLOAT_EQ(PerlinNoise(float(x), float(y)), 0.5f) << x << ", " << y;
    }
}

TEST(PerlinNoise, IsContinuousAcrossCellEdges) {
    // Integer edges on the negative side catch truncation used in place of floor.
    const float h = 1e-3f;
    for (float y = -3.3f; y < 3.0f; y += 0.71f) {
        for (int x = -4; x <= 4; ++x) {
            float edge = float(x);
            EXPECT_NEAR(PerlinNoise(edge - h, y), PerlinNoise(edge + h, y), 0.01f) << edge << ", " << y;
            EXPECT_NEAR(PerlinNoise(y, edge - h), PerlinNoise(y, edge + h), 0.01f) << y << ", " << edge;
        }
    }
}

TEST(PerlinNoise, IsDeterministicAndPeriodic) {
    EXPECT_EQ(PerlinNoise(3.7f, -1.2f), PerlinNoise(3.7f, -1.2f));
    EXPECT_FLOAT_EQ(PerlinNoise(3.25f, -1.5f), PerlinNoise(3.25f + 256.0f, -1.5f - 512.0f));
    EXPECT_NE(PerlinNoise(0.3f, 0.3f), PerlinNoise(1.3f, 0.3f));
}

TEST(PerlinNoise, HugeAndNonFiniteInputsAreSafe) {
    for (float big : {3e9f, -3e9f, 1e30f, -1e38f}) {
        float v = PerlinNoise(big, 0.5f);
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
    EXPECT_EQ(PerlinNoise(std::nanf(""), 1.0f), 0.5f);
    EXPECT_EQ(PerlinNoise(1.0f, INFINITY), 0.5f);
}

}  // namespace
}  // namespace Engine
