/*
 * Puts the process-wide tuning values and selections back to their cold-start state. The figures
 * repeat the initialisers in the header, so a default changed there must be changed here too.
 */
#include "game/shared/static_data.h"

namespace Korvane {

void StaticData::ResetForTests() {
    materialsPath = "Materials Collection";
    segmentsPath = "Road Segments";
    segmentsPathCity = "Road Segments Night";
    laneSize = 3.6f;
    steeringSensitivity = 10.0f;
    sameLaneSpawnFrequency = 1.0f;
    oppositeLaneSpawnFrequency = 1.0f;
    steeringDeadzone = 2.0f;
    steeringMaxTilt = 60.0f;
    steeringLinearity = 1.0f;
    steeringAdjustmentSpeed = 3.0f;
    steeringMaxRotateButtons = 0.7f;
    disableDeath = false;
    airDrag = 0.03f;
    MinSameLaneCarSpawnDelay = 0.1f;
    MaxSameLaneCarSpawnDelay = 1.5f;
    MinOppositeLaneCarSpawnDelay = 0.1f;
    MaxOppositeLaneCarSpawnDelay = 1.5f;
    SpawnZOffset = 50.0f;
    currentGameMode = GameMode::FreeRoaming;
    currentRoad = RoadType::Highway;
    TerrainType = Korvane::TerrainType::desert;
    currentEnvironment = Korvane::TerrainType::desert;
    // Gives up this class's share of both objects; whoever still holds a pointer keeps them alive.
    roadConfig.reset();
    roadSetup.reset();
    IsLaunched = false;
}

}  // namespace Korvane
