#include "engine/core/random.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

constexpr std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

constexpr float kTwoPi = 6.28318530717958647692f;

}  // namespace

void Random::Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    for (std::uint64_t& word : state.s) word = SplitMix64(x);
}

void Random::SetState(const RandomState& newState) {
    if (newState == RandomState{}) {
        Seed(0);
        return;
    }
    state = newState;
}

std::uint64_t Random::NextU64() {
    auto& s = state.s;
    std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
    std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

float Random::Value() {
    // 24 bits over 2^24 - 1 steps: exact in a float, and 0 and 1 are both reachable.
    return static_cast<float>(NextU64() >> 40) / 16777215.0f;
}

float Random::Range(float a, float b) {
    float t = Value();
    // This form returns a and b exactly at t = 0 and t = 1 and cannot overflow for huge spans.
    float r = a * (1.0f - t) + b * t;
    return std::clamp(r, std::min(a, b), std::max(a, b));
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - static_cast<std::int64_t>(a));
    // Rejecting the lowest (2^64 mod span) values removes the modulo bias.
    std::uint64_t threshold = (0 - span) % span;
    std::uint64_t x;
    do {
        x = NextU64();
    } while (x < threshold);
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(x % span));
}

Vector2 Random::InsideUnitCircle() {
    // Rejection keeps the distribution uniform and the magnitude provably <= 1.
    while (true) {
        Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::InsideUnitSphere() {
    while (true) {
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::OnUnitSphere() {
    while (true) {
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        float sq = p.SqrMagnitude();
        // Tiny vectors lose direction precision when normalised.
        if (sq > 1e-4f && sq <= 1.0f) return p / std::sqrt(sq);
    }
}

Quaternion Random::Rotation() {
    // Shoemake's method: uniform on the unit 3-sphere, so uniform over rotations.
    float u1 = Value(), u2 = Value(), u3 = Value();
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return Quaternion{a * std::sin(kTwoPi * u2), a * std::cos(kTwoPi * u2), b * std::sin(kTwoPi * u3),
                      b * std::cos(kTwoPi * u3)}
        .Normalized();
}

Random& Random::Global() {
    static Random global;
    return global;
}

Random& GlobalRandom() { return Random::Global(); }

}  // namespace Engine
