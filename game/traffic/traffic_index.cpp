#include "game/traffic/traffic_index.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics.h"

namespace Korvane {
namespace {

// A box turned further than this from the road has no window along z worth searching.
constexpr float kSquareToRoad = 0.999f;
// Within this of an edge of the swept volume (its sides, its start, its end) the sorted picture does not
// decide: the physics engine counts gaps under a millimetre as touching, and positions far down the road
// carry float error of a tenth of one.
constexpr float kEdge = 0.01f;

float ExtentAlong(Engine::Vector3 axis, Engine::Vector3 extents) {
    return std::fabs(axis.x) * extents.x + std::fabs(axis.y) * extents.y + std::fabs(axis.z) * extents.z;
}

}  // namespace

void TrafficIndex::Refresh(int layerMask) {
    const uint64_t now = Engine::Physics::WorldVersion();
    if (now == version && layerMask == mask) return;
    // The world sees what the sweeps it replaces saw: a body moved or put on the layer since the last step
    // goes into it now, not at the step.
    Engine::Physics::SyncTransforms(layerMask);
    version = Engine::Physics::WorldVersion();
    mask = layerMask;
    Engine::Physics::CollidersOnLayers(layerMask, scratch);
    entries.clear();
    longestHalf = 0.0f;
    for (Engine::Collider* c : scratch) {
        Entry e;
        e.bounds = c->bounds();
        e.collider = c;
        e.rigidbody = c->attachedRigidbody();
        longestHalf = std::max(longestHalf, e.bounds.extents.z);
        entries.push_back(e);
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.bounds.center.z < b.bounds.center.z; });
}

bool TrafficIndex::Ahead(Engine::Vector3 center, Engine::Quaternion rotation, Engine::Vector3 halfExtents, float length,
                         int layerMask, const Engine::Collider* self, TrafficAhead& out) {
    const Engine::Quaternion turn = rotation.Normalized();
    const Engine::Vector3 forward = turn * Engine::Vector3::forward();
    // A box askew to the road is no case for the sorted picture.
    if (std::fabs(forward.z) < kSquareToRoad) return Sweep(center, rotation, halfExtents, length, layerMask, self, out);
    Refresh(layerMask);
    const Engine::Vector3 right = turn * Engine::Vector3::right();
    const Engine::Vector3 up = turn * Engine::Vector3::up();

    // Everything the box can reach has its centre in this stretch of z.
    const float reach = halfExtents.z + length + longestHalf + 1.0f;
    const float lo = forward.z > 0.0f ? center.z - 1.0f : center.z - reach;
    const float hi = forward.z > 0.0f ? center.z + reach : center.z + 1.0f;
    const auto first = std::lower_bound(entries.begin(), entries.end(), lo,
                                        [](const Entry& e, float z) { return e.bounds.center.z < z; });
    const auto last = std::upper_bound(first, entries.end(), hi, [](float z, const Entry& e) { return z < e.bounds.center.z; });

    bool found = false;
    float second = Engine::Physics::kInfinity;
    for (auto it = first; it != last; ++it) {
        if (it->collider == self) continue;
        const Engine::Vector3 offset = it->bounds.center - center;
        // How far apart across and up (negative: they overlap), and the gap ahead along the way.
        const float across = std::fabs(Engine::Vector3::Dot(offset, right)) - halfExtents.x - ExtentAlong(right, it->bounds.extents);
        const float above = std::fabs(Engine::Vector3::Dot(offset, up)) - halfExtents.y - ExtentAlong(up, it->bounds.extents);
        const float distance = Engine::Vector3::Dot(offset, forward) - ExtentAlong(forward, it->bounds.extents) - halfExtents.z;
        if (across >= kEdge || above >= kEdge || distance <= -kEdge || distance >= length + kEdge) continue;
        // On an edge the answer is the physics engine's rounding, which the sweep has always given.
        if (across > -kEdge || above > -kEdge || distance < kEdge || distance > length - kEdge)
            return Sweep(center, rotation, halfExtents, length, layerMask, self, out);
        if (found && distance >= out.distance) {
            second = std::min(second, distance);
            continue;
        }
        if (found) second = out.distance;
        out = {it->collider, it->rigidbody, distance};
        found = true;
    }
    // Two about as near: which the sweep meets first is its rounding too.
    if (found && second - out.distance < kEdge) return Sweep(center, rotation, halfExtents, length, layerMask, self, out);
    return found;
}

bool TrafficIndex::Sweep(Engine::Vector3 center, Engine::Quaternion rotation, Engine::Vector3 halfExtents, float length,
                         int layerMask, const Engine::Collider* self, TrafficAhead& out) {
    ++sweeps;
    const int n = Engine::Physics::BoxCastNonAlloc(center, halfExtents, rotation * Engine::Vector3::forward(), hits.data(),
                                                   static_cast<int>(hits.size()), rotation, length, layerMask,
                                                   Engine::QueryTriggerInteraction::Ignore, Engine::StartOverlaps::Skip);
    // What it finds at distance 0 it started inside.
    for (int i = 0; i < n; ++i) {
        const Engine::RaycastHit& hit = hits[static_cast<size_t>(i)];
        if (hit.distance <= 0.0f || hit.collider == self) continue;
        out = {hit.collider, hit.rigidbody, hit.distance};
        return true;
    }
    return false;
}

}  // namespace Korvane
