// Deterministic 2D gradient noise for terrain, camera shake and other organic variation.
#pragma once

namespace Engine {

// Classic Perlin gradient noise remapped to [0, 1]; 0.5 at every integer lattice point, period 256.
// The same input gives the same value on every machine and run: the permutation is fixed.
float PerlinNoise(float x, float y);

}  // namespace Engine
