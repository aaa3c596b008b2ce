// Layered Perlin noise maps for the desert tiles and the water surface.
#pragma once

#include <vector>

#include "engine/math/vector.h"

namespace Korvane {

// Indexed [x][y]: map[column][row].
using NoiseMap = std::vector<std::vector<float>>;

class Noise {
public:
    // Sums `octaves` layers of noise in [-1, 1], each `persistance` times as strong and `lacunarity` times as
    // fine as the one before. The octave offsets come from `seed` alone plus `offset`, so maps made with offsets
    // that differ by whole rows or columns line up exactly. Not normalised: with 4 octaves at 0.5 the range
    // is [-1.875, 1.875]. A `scale` of 0 or below samples as 0.001.
    static NoiseMap GenerateNoiseMap(int map_width, int map_height, int seed, float scale, int octaves,
                                     float persistance, float lacunarity, Engine::Vector2 offset);
};

}  // namespace Korvane
