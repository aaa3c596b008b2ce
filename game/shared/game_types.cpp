/*
 * Turns the shared enums into names and back by position: an enumerator's number is the index of
 * its name in the table. ToString and the parsers read the same tables, so for modes and roads a
 * name survives the round trip.
 */
#include "game/shared/game_types.h"

#include <array>

namespace Korvane {
namespace {

// These tables must follow the numeric order of their enums; a new enumerator needs its name at
// the matching index.
constexpr std::array<std::string_view, 3> kGameModes{"FreeRoaming", "NormalDrive", "TimeAttack"};
constexpr std::array<std::string_view, 4> kGameStates{"Initializing", "IntroCinematic", "Playing", "GameOver"};
constexpr std::array<std::string_view, 4> kCarStates{"Preview", "Racing", "Crashed", "Cinematic"};
constexpr std::array<std::string_view, 4> kRoads{"Highway", "HighwayTwoLanes", "SingleLaneTwoLanes", "HighwayNight"};
constexpr std::array<std::string_view, 4> kTerrains{"desert", "cityNight", "farm", "cityDay"};

template <size_t N>
std::string_view Name(const std::array<std::string_view, N>& names, int v) {
    // A number outside the table gives "?" instead of reading past its end.
    return v >= 0 && static_cast<size_t>(v) < N ? names[static_cast<size_t>(v)] : std::string_view("?");
}

template <class E, size_t N>
std::optional<E> Parse(const std::array<std::string_view, N>& names, std::string_view name) {
    // The match is exact: "TimeAttack" is found at index 2 and becomes GameMode 2, while
    // "timeattack" gives nothing.
    for (size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

}  // namespace

std::string_view ToString(GameMode v) { return Name(kGameModes, static_cast<int>(v)); }
std::string_view ToString(GameState v) { return Name(kGameStates, static_cast<int>(v)); }
std::string_view ToString(CarState v) { return Name(kCarStates, static_cast<int>(v)); }
std::string_view ToString(RoadType v) { return Name(kRoads, static_cast<int>(v)); }
std::string_view ToString(TerrainType v) { return Name(kTerrains, static_cast<int>(v)); }

std::optional<GameMode> ParseGameMode(std::string_view name) { return Parse<GameMode>(kGameModes, name); }
std::optional<RoadType> ParseRoadType(std::string_view name) { return Parse<RoadType>(kRoads, name); }

}  // namespace Korvane
