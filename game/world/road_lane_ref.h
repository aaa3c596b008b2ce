// A lane of a placed road segment, held by the segment's handle and the lane's index: it reads empty once
// the segment is destroyed, so a lane of a recycled piece never passes for a lane of the piece that
// took its place.
#pragma once

#include <cstddef>

#include "engine/core/object.h"
#include "game/world/road_segment.h"

namespace Korvane {

class RoadLaneRef {
public:
    RoadLaneRef() = default;
    // Empty when `lane` is not one of the segment's lanes.
    RoadLaneRef(RoadSegment* segment, const IRoadLane* lane) {
        if (!segment) return;
        for (size_t i = 0; i < segment->Lanes.size(); ++i)
            if (&segment->Lanes[i] == lane) {
                this->segment = segment;
                index = i;
                return;
            }
    }

    const RoadLane* Get() const {
        RoadSegment* owner = segment.Get();
        return owner && index < owner->Lanes.size() ? &owner->Lanes[index] : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    // Only a lane that is still there is ever the same lane.
    bool Is(const IRoadLane* lane) const { return lane && Get() == lane; }
    RoadSegment* Segment() const { return segment.Get(); }
    size_t Index() const { return index; }

private:
    Engine::Ref<RoadSegment> segment;
    size_t index = 0;
};

}  // namespace Korvane
