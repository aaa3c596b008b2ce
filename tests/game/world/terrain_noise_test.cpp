// Layered noise maps: their range, their seeding, the scale floor and how shifted offsets line up.
#include <cmath>
#include <ostream>

#include <gtest/gtest.h>

#include "game/world/noise_map.h"

namespace Korvane {
namespace {

struct RangeCase {
    int octaves;
    float bound;  // sum of the amplitudes at persistance 0.5
};

void PrintTo(const RangeCase& c, std::ostream* out) { *out << c.octaves << " octaves"; }

class NoiseRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(NoiseRangeTest, StaysWithinTheSumOfTheAmplitudes) {
    const RangeCase c = GetParam();
    float lowest = 0, highest = 0;
    for (int seed : {1, 123, -77, 99999}) {
        const NoiseMap map = Noise::GenerateNoiseMap(64, 64, seed, 7.3f, c.octaves, 0.5f, 2.0f, {3.5f, -12.25f});
        for (const auto& column : map)
            for (float v : column) {
                lowest = std::min(lowest, v);
                highest = std::max(highest, v);
            }
    }
    EXPECT_GE(lowest, -c.bound);
    EXPECT_LE(highest, c.bound);
    // Real noise, not a flat map.
    EXPECT_LT(lowest, -0.1f);
    EXPECT_GT(highest, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Octaves, NoiseRangeTest, ::testing::Values(RangeCase{1, 1.0f}, RangeCase{2, 1.5f}, RangeCase{4, 1.875f}));

TEST(NoiseMapTest, HasTheRequestedSizeIndexedByColumnThenRow) {
    const NoiseMap map = Noise::GenerateNoiseMap(7, 3, 5, 25, 4, 0.5f, 2, {});
    ASSERT_EQ(map.size(), 7u);
    for (const auto& column : map) EXPECT_EQ(column.size(), 3u);
}

TEST(NoiseMapTest, NoOctavesGiveZeroEverywhere) {
    for (const auto& column : Noise::GenerateNoiseMap(10, 10, 123, 25, 0, 0.5f, 2, {4, 4}))
        for (float v : column) EXPECT_EQ(v, 0.0f);
}

TEST(NoiseMapTest, TheSeedAloneChoosesTheOctaveOffsets) {
    const NoiseMap a = Noise::GenerateNoiseMap(16, 16, 123, 25, 4, 0.5f, 2, {});
    EXPECT_EQ(a, Noise::GenerateNoiseMap(16, 16, 123, 25, 4, 0.5f, 2, {}));
    EXPECT_NE(a, Noise::GenerateNoiseMap(16, 16, 124, 25, 4, 0.5f, 2, {}));
}

TEST(NoiseMapTest, ScaleAtOrBelowZeroSamplesAsTheFloor) {
    const NoiseMap floor = Noise::GenerateNoiseMap(12, 12, 9, 0.001f, 4, 0.5f, 2, {1, 2});
    for (float scale : {0.0f, -1.0f, -25.0f}) {
        const NoiseMap map = Noise::GenerateNoiseMap(12, 12, 9, scale, 4, 0.5f, 2, {1, 2});
        EXPECT_EQ(map, floor) << "scale " << scale;
        for (const auto& column : map)
            for (float v : column) EXPECT_TRUE(std::isfinite(v));
    }
}

// A map whose offset.y is `rows` / scale lower repeats the first map `rows` rows further on, in every octave:
// this is what lets consecutive terrain tiles share their edge rows.
TEST(NoiseMapTest, AnOffsetOfWholeRowsShiftsTheMapByThoseRows) {
    constexpr float kScale = 25.0f;
    constexpr int kRows = 8;
    const Engine::Vector2 offset{0.0f, -3.0f};
    const NoiseMap near = Noise::GenerateNoiseMap(10, 10, 123, kScale, 4, 0.5f, 2, offset);
    const NoiseMap far = Noise::GenerateNoiseMap(10, 10, 123, kScale, 4, 0.5f, 2, {offset.x, offset.y - kRows / kScale});
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y + kRows < 10; ++y) EXPECT_NEAR(far[x][y + kRows], near[x][y], 1e-4f) << x << "," << y;
}

// The octave offsets are drawn in the hundreds of thousands and multiplied by the lacunarity at every octave.
// At lacunarity 10 the fourth octave's offset is near 1e8, where a float has no fraction left: the finest
// octave must still add detail instead of sampling the noise's lattice, where it is flat.
TEST(NoiseMapTest, TheFinestOctaveKeepsItsDetailDespiteHugeOffsets) {
    const NoiseMap coarse = Noise::GenerateNoiseMap(32, 1, 123, 23, 3, 1.0f, 10, {});
    const NoiseMap fine = Noise::GenerateNoiseMap(32, 1, 123, 23, 4, 1.0f, 10, {});
    int detailed = 0;
    for (int x = 0; x < 32; ++x)
        if (std::abs(fine[x][0] - coarse[x][0]) > 1e-3f) ++detailed;
    EXPECT_GT(detailed, 20);
}

}  // namespace
}  // namespace Korvane
