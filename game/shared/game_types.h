// The enums every subsystem of the game shares. Their numbers are stored and index tables: keep them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Korvane {

enum class GameMode : int { FreeRoaming = 0, NormalDrive = 1, TimeAttack = 2 };
enum class GameState : int { Initializing = 0, IntroCinematic = 1, Playing = 2, GameOver = 3 };
enum class CarState : int { Preview = 0, Racing = 1, Crashed = 2, Cinematic = 3 };
enum class RoadType : int { Highway = 0, HighwayTwoLanes = 1, SingleLaneTwoLanes = 2, HighwayNight = 3 };
enum class TerrainType : int { desert = 0, cityNight = 1, farm = 2, cityDay = 3 };
enum class SpeedometerType : int { Speed = 0, EngineTorque = 1 };
enum class SteeringType : int { Buttons = 0, Tilt = 1 };
enum class ScenesId : int { Loading = 0, Menu = 1, Game = 2, Dummy = 3 };

// Paints, unique paints and wheel sets as stored in the save file.
enum class TuningId : uint16_t {
    None = 0,
    RedPaint = 1,
    WhitePaint = 2,
    BluePaint = 3,
    BlackPaint = 4,
    RacingStripes = 5,
    CompactUniquePaint = 6,
    SkylingUniquePaint = 7,
    Wheel0 = 8,
    Wheel1 = 9,
    Wheel2 = 10,
    Wheel3 = 11,
    Wheel4 = 12,
    Wheel5 = 13,
    Wheel6 = 14,
    Wheel7 = 15,
    Wheel8 = 16,
    Wheel9 = 17,
    Wheel10 = 18,
    Wheel11 = 19,
    Wheel12 = 20,
    Wheel13 = 21,
    Wheel14 = 22,
    Wheel15 = 23,
    Wheel16 = 24,
    PalettePaint = 25,
    SilverPaint = 26,
};
// Marks a car record whose paint or wheels were never chosen.
inline constexpr uint16_t kTuningNeverChosen = 65000;

// The road's outer barriers hold the player's car, which keeps the default layer, and nothing else: traffic
// and the road surface pass through them.
inline constexpr int kPlayerCarLayer = 0;
inline constexpr int kRoadBarrierLayer = 11;

std::string_view ToString(GameMode v);
std::string_view ToString(GameState v);
std::string_view ToString(CarState v);
std::string_view ToString(RoadType v);
std::string_view ToString(TerrainType v);

std::optional<GameMode> ParseGameMode(std::string_view name);
std::optional<RoadType> ParseRoadType(std::string_view name);

}  // namespace Korvane
