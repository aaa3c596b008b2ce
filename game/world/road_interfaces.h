// The selected road as race readers see it: the segment set and the setup (traffic timing and fog).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/color.h"
#include "game/shared/game_types.h"

namespace Korvane {

// Times in seconds, distances in metres along the road.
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
    virtual const std::vector<Engine::Ref<Engine::GameObject>>& Templates() const = 0;
};

// A road the player can pick: its identity, scenery, traffic timing and fog, and its pieces.
class IRoad {
public:
    virtual ~IRoad() = default;
    virtual RoadType Id() const = 0;
    virtual Korvane::TerrainType TerrainType() const = 0;
    virtual std::shared_ptr<const IRoadSetup> Setup() const = 0;
    virtual std::shared_ptr<const IRoadConfig> Config() const = 0;
};

}  // namespace Korvane
