/*
 * Builds a height map by summing octaves of Perlin noise. The seed gives the first octave a base
 * offset, later octaves derive theirs from it, and each cell then adds up its samples, with the
 * coordinates folded into the noise period by SampleCoordinate. The random generator is local, so
 * the map does not depend on draws made elsewhere.
 */
#include "game/world/noise_map.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/random.h"
#include "engine/math/noise.h"

namespace Korvane {
namespace {

constexpr float kMinScale = 0.001f;
// The engine's noise repeats every 256 units. The octave offsets reach millions, where a float keeps no
// fraction at all; folding each sample point into one period in double precision keeps the detail.
constexpr double kNoisePeriod = 256.0;

// Floor rounds down, so negative values fold into the period too: 300 becomes 44 and -1 becomes
// 255.
float SampleCoordinate(double value) {
    return static_cast<float>(value - kNoisePeriod * std::floor(value / kNoisePeriod));
}

}  // namespace

NoiseMap Noise::GenerateNoiseMap(int map_width, int map_height, int seed, float scale, int octaves,
                                 float persistance, float lacunarity, Engine::Vector2 offset) {
    NoiseMap map(static_cast<size_t>(std::max(map_width, 0)), std::vector<float>(static_cast<size_t>(std::max(map_height, 0)), 0.0f));

    Engine::Random prng(static_cast<std::uint64_t>(static_cast<std::int64_t>(seed)));
    struct Offset {
        double x, y;
    };
    std::vector<Offset> octaveOffsets(static_cast<size_t>(std::max(octaves, 0)));
    if (!octaveOffsets.empty()) {
        const int offsetX = prng.Range(-100000, 100000);
        const int offsetY = prng.Range(-100000, 100000);
        octaveOffsets[0] = {offsetX + static_cast<double>(offset.x), offsetY + static_cast<double>(offset.y)};
        // Offsets grow by the same factor as the frequency, so octave k samples at lacunarity^k *
        // (x / scale + first offset). That keeps the octaves moving together: at scale 10, raising
        // offset.x by 1 shifts the whole map by 10 columns.
        for (size_t k = 1; k < octaveOffsets.size(); ++k)
            octaveOffsets[k] = {octaveOffsets[k - 1].x * lacunarity, octaveOffsets[k - 1].y * lacunarity};
    }

    if (scale <= 0.0f) scale = kMinScale;

    for (int x = 0; x < map_width; ++x) {
        for (int y = 0; y < map_height; ++y) {
            double amplitude = 1.0;
            double frequency = 1.0;
            double height = 0.0;
            for (const Offset& o : octaveOffsets) {
                const double sampleX = x / static_cast<double>(scale) * frequency + o.x;
                const double sampleY = y / static_cast<double>(scale) * frequency + o.y;
                const float perlin = Engine::PerlinNoise(SampleCoordinate(sampleX), SampleCoordinate(sampleY));
                // Maps noise from 0..1 to -1..1: a sample of 0.75 adds half the amplitude.
                height += amplitude * (2.0 * perlin - 1.0);
                amplitude *= persistance;
                frequency *= lacunarity;
            }
            map[static_cast<size_t>(x)][static_cast<size_t>(y)] = static_cast<float>(height);
        }
    }
    return map;
}

}  // namespace Korvane
