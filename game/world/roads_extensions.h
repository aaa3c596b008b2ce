// Lookups over the road generator's window of segments, for the traffic spawner.
#pragma once

#include <vector>

#include "engine/core/object.h"

namespace Korvane {

class RoadSegment;

class RoadsExtensions {
public:
    // The first segment whose origin lies within 10 m of z, else the nearest before the distances start to
    // grow; null when the first segment is already more than 1000 m away.
    static RoadSegment* GetNearestSegment(const std::vector<Engine::Ref<RoadSegment>>& segments, float z);
    // The segment `offset` places after `current`; null when `current` is not in the list or the place lies
    // beyond its end.
    static RoadSegment* GetSegmentWithForwardOffset(const std::vector<Engine::Ref<RoadSegment>>& segments,
                                                    const RoadSegment* current, int offset = 5);
};

}  // namespace Korvane
