// A road's traffic timing and fog. The defaults are those of a newly made setup.
#pragma once

#include "engine/math/color.h"
#include "game/world/road_interfaces.h"

namespace Korvane {

class RoadScriptableSetup final : public IRoadSetup {
public:
    float minCarSameLaneSpawnDelay = 0.5f;
    float maxCarSameLaneSpawnDelay = 1.0f;
    // Where the same-direction bounds move to during a normal-drive run.
    float minCarSameLaneTargetSpawnDelay = 0.0f;
    float maxCarSameLaneTargetSpawnDelay = 0.0f;
    float minCarOppositeLaneSpawnDelay = 0.5f;
    float maxCarOppositeLaneSpawnDelay = 1.0f;
    float minCarOppositeLaneTargetSpawnDelay = 0.0f;
    float maxCarOppositeLaneTargetSpawnDelay = 0.0f;
    // The bounds hold for this long from the start of the race scene, then move for the next.
    float staticSpawnDuration = 120.0f;
    float spawnChangingDuration = 80.0f;
    // The spawn check line ahead of the player's car, and the random extra distance beyond it.
    float spawnZPositionOffset = 50.0f;
    float minZOffset = 35.0f;
    float maxZOffset = 50.0f;
    float minAutoChangeLaneDelay = 8.0f;
    float maxAutoChangeLaneDelay = 25.0f;
    float speedMultiplier = 1.0f;
    Engine::Color fogColor{0.0f, 0.0f, 0.0f, 0.0f};
    float fogStart = 5.1f;
    float fogEnd = 91.3f;

    float MinCarSameLaneSpawnDelay() const override { return minCarSameLaneSpawnDelay; }
    float MaxCarSameLaneSpawnDelay() const override { return maxCarSameLaneSpawnDelay; }
    float MinCarSameLaneTargetSpawnDelay() const override { return minCarSameLaneTargetSpawnDelay; }
    float MaxCarSameLaneTargetSpawnDelay() const override { return maxCarSameLaneTargetSpawnDelay; }
    float MinCarOppositeLaneSpawnDelay() const override { return minCarOppositeLaneSpawnDelay; }
    float MaxCarOppositeLaneSpawnDelay() const override { return maxCarOppositeLaneSpawnDelay; }
    float MinCarOppositeLaneTargetSpawnDelay() const override { return minCarOppositeLaneTargetSpawnDelay; }
    float MaxCarOppositeLaneTargetSpawnDelay() const override { return maxCarOppositeLaneTargetSpawnDelay; }
    float StaticSpawnDuration() const override { return staticSpawnDuration; }
    float SpawnChangingDuration() const override { return spawnChangingDuration; }
    float SpawnZPosition() const override { return spawnZPositionOffset; }
    float MinZOffset() const override { return minZOffset; }
    float MaxZOffset() const override { return maxZOffset; }
    float MinAutoChangeLaneDelay() const override { return minAutoChangeLaneDelay; }
    float MaxAutoChangeLaneDelay() const override { return maxAutoChangeLaneDelay; }
    float SpeedMultiplier() const override { return speedMultiplier; }
    Engine::Color FogColor() const override { return fogColor; }
    float FogStart() const override { return fogStart; }
    float FogEnd() const override { return fogEnd; }
};

}  // namespace Korvane
