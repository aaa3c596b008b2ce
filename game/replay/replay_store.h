// The replays folder of the data folder ("replays/"): the last races and the best run of each mode and road.
// A race is kept as "race-YYYYMMDD-HHMMSS-mmm.kvreplay" (UTC, with "-2", "-3"... should a name be taken),
// so names sort by time; the best run of a mode and road as "best-<Mode>-<Road>.kvreplay". Every file is
// written atomically.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "game/shared/replay.h"

namespace Korvane {

// A replay kept in the folder, as a list of them shows it.
struct StoredReplay {
    std::string path;
    bool best = false;
    GameMode mode = GameMode::NormalDrive;
    RoadType road = RoadType::Highway;
    std::string carId;
    ReplayFigures figures;
};

class ReplayStore {
public:
    static constexpr int kRacesKept = 10;

    // The folder under the given data folder.
    static std::string Folder(const std::string& dataFolder);
    static std::string BestFileName(GameMode mode, RoadType road);

    // Keeps the race (and makes it the best of its mode and road if it beats the one kept), then drops
    // the oldest races beyond kRacesKept. `when` is the race's end, milliseconds since the epoch.
    // False, with the reason, if the race could not be written.
    static bool Keep(const std::string& dataFolder, const Replay& replay, int64_t whenMs, std::string& error);

    // The best run kept for the mode and road, if there is a readable one of this build.
    static std::optional<Replay> Best(const std::string& dataFolder, GameMode mode, RoadType road);

    // The replays this build can play: the kept races newest first, then the best runs by mode and road.
    // Files that cannot be read are left out (with a warning).
    static std::vector<StoredReplay> List(const std::string& dataFolder);

    // Reads a replay file; false, with the reason, if it cannot be read or is not a whole replay.
    static bool Read(const std::string& path, Replay& out, std::string& error);

    // Higher score wins; on equal scores the longer distance (free roaming scores nothing).
    static bool Beats(const ReplayFigures& a, const ReplayFigures& b);
};

}  // namespace Korvane
