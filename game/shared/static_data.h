// Process-wide tuning values and the player's current selections. Nothing here is saved: every cold
// start begins from these values. The menu writes the selections; the race scene reads them.
#pragma once

#include <memory>
#include <string>

#include "game/shared/game_types.h"

namespace Korvane {

class IRoadConfig;
class IRoadSetup;

class StaticData {
public:
    static inline std::string materialsPath = "Materials Collection";
    static inline std::string segmentsPath = "Road Segments";
    static inline std::string segmentsPathCity = "Road Segments Night";
    static inline float laneSize = 3.6f;
    // A tuning knob with no reader in the race.
    static inline float steeringSensitivity = 10.0f;
    static inline float sameLaneSpawnFrequency = 1.0f;
    static inline float oppositeLaneSpawnFrequency = 1.0f;
    // Tilt steering: dead zone and full-lock angle in degrees, exponent on the angle.
    static inline float steeringDeadzone = 2.0f;
    static inline float steeringMaxTilt = 60.0f;
    static inline float steeringLinearity = 1.0f;
    // Smoothing divisor of the car's heading.
    static inline float steeringAdjustmentSpeed = 3.0f;
    static inline float steeringMaxRotateButtons = 0.7f;
    static inline bool disableDeath = false;
    static inline float airDrag = 0.03f;
    // Traffic fallbacks when no road setup is selected.
    static inline float MinSameLaneCarSpawnDelay = 0.1f;
    static inline float MaxSameLaneCarSpawnDelay = 1.5f;
    static inline float MinOppositeLaneCarSpawnDelay = 0.1f;
    static inline float MaxOppositeLaneCarSpawnDelay = 1.5f;
    static inline float SpawnZOffset = 50.0f;

    // Selections.
    static GameMode CurrentGameMode() { return currentGameMode; }
    static void SetCurrentGameMode(GameMode value) { currentGameMode = value; }
    static RoadType CurrentRoad() { return currentRoad; }
    static void SetCurrentRoad(RoadType value) { currentRoad = value; }
    // The road picker's scenery; the terrain and the car's lamps read it.
    static inline Korvane::TerrainType TerrainType = Korvane::TerrainType::desert;
    // The scenery picker's slot, read by the road generator; a separate slot from TerrainType.
    static Korvane::TerrainType CurrentEnvironment() { return currentEnvironment; }
    static void SetCurrentEnvironment(Korvane::TerrainType value) { currentEnvironment = value; }
    // Either may be empty (race started without the picker): readers use their fallbacks.
    static const std::shared_ptr<const IRoadConfig>& RoadConfig() { return roadConfig; }
    static void SetRoadConfig(std::shared_ptr<const IRoadConfig> value) { roadConfig = std::move(value); }
    static const std::shared_ptr<const IRoadSetup>& RoadSetup() { return roadSetup; }
    static void SetRoadSetup(std::shared_ptr<const IRoadSetup> value) { roadSetup = std::move(value); }
    static inline bool IsLaunched = false;

    // Back to the values of a cold start (tests, a fresh in-process run).
    static void ResetForTests();

private:
    static inline GameMode currentGameMode = GameMode::FreeRoaming;
    static inline RoadType currentRoad = RoadType::Highway;
    static inline Korvane::TerrainType currentEnvironment = Korvane::TerrainType::desert;
    static inline std::shared_ptr<const IRoadConfig> roadConfig;
    static inline std::shared_ptr<const IRoadSetup> roadSetup;
};

}  // namespace Korvane
