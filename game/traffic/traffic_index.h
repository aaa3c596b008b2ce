// The bodies on the traffic layer, sorted along the road, for the look-ahead of every traffic car. A car
// asks what a box moved straight ahead of it would meet first; the answer is what a box sweep through the
// physics world gives, without one query per car that syncs and walks the whole world. The picture is
// taken once per physics step and again when a collider comes or goes. Where it cannot tell (a body on an
// edge of the swept volume, two about as near, a box askew to the road) the sweep itself answers.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/collision.h"

namespace Engine {
class Collider;
class Rigidbody;
}  // namespace Engine

namespace Korvane {

struct TrafficAhead {
    Engine::Collider* collider = nullptr;
    Engine::Rigidbody* rigidbody = nullptr;
    float distance = 0.0f;
};

class TrafficIndex {
public:
    // Sweeps the physics world took where the picture could not tell (for the benchmarks).
    static int64_t SweepCount() { return sweeps; }

    // The nearest body a box of `halfExtents` at `center`, turned by `rotation`, meets moving up to
    // `length` metres along its own forward axis. What the box starts inside (the car's own body, a car
    // alongside) is left out, as is `self`.
    static bool Ahead(Engine::Vector3 center, Engine::Quaternion rotation, Engine::Vector3 halfExtents, float length,
                      int layerMask, const Engine::Collider* self, TrafficAhead& out);

private:
    struct Entry {
        Engine::Bounds bounds;
        Engine::Collider* collider = nullptr;
        Engine::Rigidbody* rigidbody = nullptr;
    };
    static void Refresh(int layerMask);
    static bool Sweep(Engine::Vector3 center, Engine::Quaternion rotation, Engine::Vector3 halfExtents, float length,
                      int layerMask, const Engine::Collider* self, TrafficAhead& out);

    static inline std::vector<Entry> entries;
    static inline std::vector<Engine::Collider*> scratch;
    static inline uint64_t version = ~uint64_t{0};
    static inline int mask = 0;
    static inline int64_t sweeps = 0;
    static inline float longestHalf = 0.0f;
    static inline std::array<Engine::RaycastHit, 8> hits{};
};

}  // namespace Korvane
