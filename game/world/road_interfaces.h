// The selected road as race readers see it: the segment set and the setup (traffic timing and fog).
#pragma once

#include <vector>

#include "engine/math/color.h"

namespace Engine {
class GameObject;
}

namespace Korvane {

class IRoadSetup {
public:
    virtual ~IRoadSetup() = default;
    virtual float MinCarSameLaneSpawnDelay() const = 0;
    virtual float MaxCarSameLaneSpawnDelay() const = 0;
    virtual float MinCarSameLaneTargetSpawnDelay() const = 0;
    virtual float MaxCarSameLaneTargetSpawnDelay() const = 0;
    virtual float MinCarOppositeLaneSpawnDelay() const = 0;
    virtual float MaxCarOppositeLaneSpawnDelay() const = 0;
    virtual float MinCarOppositeLaneTargetSpawnDelay() const = 0;
    virtual float MaxCarOppositeLaneTargetSpawnDelay() const = 0;
    virtual float StaticSpawnDuration() const = 0;
    virtual float SpawnChangingDuration() const = 0;
    virtual float SpawnZPosition() const = 0;
    virtual float MinZOffset() const = 0;
    virtual float MaxZOffset() const = 0;
    virtual float MinAutoChangeLaneDelay() const = 0;
    virtual float MaxAutoChangeLaneDelay() const = 0;
    virtual float SpeedMultiplier() const = 0;
    virtual Engine::Color FogColor() const = 0;
    virtual float FogStart() const = 0;
    virtual float FogEnd() const = 0;
};

class IRoadConfig {
public:
    virtual ~IRoadConfig() = default;
    // Segment templates; each carries a RoadSegment.
    virtual const std::vector<Engine::GameObject*>& Templates() const = 0;
};

}  // namespace Korvane
