// Seedable PRNG (xoshiro256**, seeded through splitmix64) with the same sequence on every platform.
// Saved games and replays depend on it: changing the algorithm or the mapping of bits to values changes them.
#pragma once

#include <array>
#include <cstdint>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace Engine {

struct RandomState {
    std::array<std::uint64_t, 4> s{};
    bool operator==(const RandomState&) const = default;
};

class Random {
public:
    explicit Random(std::uint64_t seed = 0) { Seed(seed); }

    void Seed(std::uint64_t seed);
    RandomState State() const { return state; }
    // An all-zero state would repeat zero forever, so it is replaced by the state of Seed(0).
    void SetState(const RandomState& newState);

    std::uint64_t NextU64();
    // Real in [0, 1], both ends included.
    float Value();
    // Real in [a, b] (or [b, a]), both ends included.
    float Range(float a, float b);
    // Integer in [a, b): b is never returned; a when b <= a.
    int Range(int a, int b);
    Vector2 InsideUnitCircle();
    Vector3 InsideUnitSphere();
    Vector3 OnUnitSphere();
    // Uniform over all rotations.
    Quaternion Rotation();

    // The process-wide generator; the runner seeds it from --seed. Not thread-safe.
    static Random& Global();

private:
    RandomState state;
};

Random& GlobalRandom();

}  // namespace Engine
