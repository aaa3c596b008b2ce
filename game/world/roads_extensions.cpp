/*
 * Both lookups walk the window from its oldest end and stop as soon as the answer is certain, so
 * GetNearestSegment depends on the list being ordered along z.
 */
#include "game/world/roads_extensions.h"

#include <cmath>

#include "engine/core/transform.h"
#include "game/world/road_segment.h"

namespace Korvane {

namespace {

constexpr float kNearEnough = 10.0f;
constexpr float kFarthest = 1000.0f;

}  // namespace

RoadSegment* RoadsExtensions::GetNearestSegment(const std::vector<Engine::Ref<RoadSegment>>& segments, float z) {
    RoadSegment* best = nullptr;
    float bestDistance = kFarthest;
    for (const auto& ref : segments) {
        RoadSegment* segment = ref.Get();
        if (!segment) continue;
        const float d = std::fabs(segment->transform()->position().z - z);
        // Close enough ends the search even if a later origin is nearer. Otherwise, with origins
        // at 0, 50 and 100 and z at 70, the distances run 70, 20, 30, and the growth at the third
        // returns the one at 50.
        if (d < kNearEnough) return segment;
        // The window is ordered along z: once the distance grows it only grows further.
        if (d > bestDistance) return best;
        best = segment;
        bestDistance = d;
    }
    return best;
}

RoadSegment* RoadsExtensions::GetSegmentWithForwardOffset(const std::vector<Engine::Ref<RoadSegment>>& segments,
                                                          const RoadSegment* current, int offset) {
    if (!current) return nullptr;
    for (size_t i = 0; i < segments.size(); ++i) {
        if (segments[i].Get() != current) continue;
        // Signed 64-bit arithmetic lets a negative offset look behind and come out below zero
        // instead of wrapping round.
        const long long target = static_cast<long long>(i) + offset;
        if (target < 0 || target >= static_cast<long long>(segments.size())) return nullptr;
        return segments[static_cast<size_t>(target)].Get();
    }
    return nullptr;
}

}  // namespace Korvane
