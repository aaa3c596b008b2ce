// One lane of a road segment, as the segment's template sets it.
#pragma once

#include "engine/math/vector.h"

namespace Korvane {

class IRoadLane {
public:
    virtual ~IRoadLane() = default;
    // Position relative to the segment origin, in lanes: multiply by StaticData::laneSize for metres.
    virtual Engine::Vector3 Offset() const = 0;
};

struct RoadLane final : public IRoadLane {
    RoadLane() = default;
    RoadLane(Engine::Vector3 offset, bool isOpposite) : offset(offset), isOpposite(isOpposite) {}

    Engine::Vector3 offset{};
    // Oncoming traffic: it drives towards -z.
    bool isOpposite = false;

    Engine::Vector3 Offset() const override { return offset; }
    bool IsOpposite() const { return isOpposite; }
};

}  // namespace Korvane
