#include "engine/math/noise.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace Engine {
namespace {

// Built at compile time from a fixed LCG so the table is a true permutation without 256 typed-in numbers.
constexpr std::array<std::uint8_t, 512> MakePermutation() {
    std::array<std::uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i) p[i] = static_cast<std::uint8_t>(i);
    std::uint64_t state = 0x2545F4914F6CDD1DULL;
    for (int i = 255; i > 0; --i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        int j = static_cast<int>((state >> 33) % static_cast<std::uint64_t>(i + 1));
        std::uint8_t t = p[i];
        p[i] = p[j];
        p[j] = t;
    }
    std::array<std::uint8_t, 512> doubled{};
    for (int i = 0; i < 512; ++i) doubled[i] = p[i & 255];
    return doubled;
}

constexpr std::array<std::uint8_t, 512> kPermutation = MakePermutation();

// Eight unit gradients; with unit gradients 2D noise stays within +-sqrt(2)/2.
float Gradient(int hash, float x, float y) {
    constexpr float d = 0.70710678f;
    switch (hash & 7) {
        case 0: return x;
        case 1: return -x;
        case 2: return y;
        case 3: return -y;
        case 4: return d * (x + y);
        case 5: return d * (y - x);
        case 6: return d * (x - y);
        default: return -d * (x + y);
    }
}

float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

float LerpF(float a, float b, float t) { return a + (b - a) * t; }

// f is already floored; a cast of a huge float to int would be undefined.
int LatticeIndex(float f) {
    if (std::fabs(f) < 1e9f) return static_cast<int>(f) & 255;
    double m = std::fmod(static_cast<double>(f), 256.0);
    if (m < 0.0) m += 256.0;
    return static_cast<int>(m) & 255;
}

}  // namespace

float PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    float fx = std::floor(x), fy = std::floor(y);
    int xi = LatticeIndex(fx), yi = LatticeIndex(fy);
    float dx = x - fx, dy = y - fy;
    float u = Fade(dx), v = Fade(dy);
    const auto& p = kPermutation;
    int a = p[xi] + yi, b = p[xi + 1] + yi;
    float n = LerpF(LerpF(Gradient(p[a], dx, dy), Gradient(p[b], dx - 1.0f, dy), u),
                    LerpF(Gradient(p[a + 1], dx, dy - 1.0f), Gradient(p[b + 1], dx - 1.0f, dy - 1.0f), u), v);
    float r = (n * 1.41421356f + 1.0f) * 0.5f;
    // The analytic bound is exact; the clamp only absorbs float rounding at the extremes.
    return r < 0.0f ? 0.0f : (r > 1.0f ? 1.0f : r);
}

}  // namespace Engine
