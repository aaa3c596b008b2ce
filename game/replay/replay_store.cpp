/*
 * Writes finished races to disk, thins them out and finds them again. Keep encodes a replay once,
 * writes it under a name made from its end time, writes the same bytes over the best file of its
 * mode and road when it wins, then deletes the oldest races. List and Best load the files through
 * Read and pass over replays of another build. No state is held between calls: the file names
 * carry the order and the kind.
 */
#include "game/replay/replay_store.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"
#include "game/replay/build_id.h"

namespace Korvane {
namespace {

namespace fs = std::filesystem;

constexpr const char* kExtension = ".kvreplay";
constexpr const char* kRacePrefix = "race-";

// Zero-padded fields make names of equal length sort by time: 61005 ms gives a stem ending in
// 000101-005. The time must not be before the epoch.
std::string RaceStem(int64_t whenMs) {
    const std::time_t seconds = static_cast<std::time_t>(whenMs / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%s%04d%02d%02d-%02d%02d%02d-%03d", kRacePrefix, utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(whenMs % 1000));
    return text;
}

// Oldest first: by the time in the name, then by the "-2", "-3"... of races that ended in the same millisecond
// (which plain name order would put before the first of them).
bool OlderRace(const fs::path& a, const fs::path& b) {
    // The prefix and time take 24 characters. A bare name counts as 1, a "-2" as 2 and a "-10" as
    // 10, so suffixes compare as numbers; one that is not a number becomes 0 and sorts first
    // within its time.
    auto key = [](const fs::path& p) {
        const std::string stem = p.stem().string();
        const size_t timeLength = std::string(kRacePrefix).size() + std::string("YYYYMMDD-HHMMSS-mmm").size();
        const std::string suffix = stem.size() > timeLength + 1 ? stem.substr(timeLength + 1) : "";
        // Fewer than nine digits keeps std::stoi within an int.
        const bool number = !suffix.empty() && suffix.size() < 9 &&
                            std::all_of(suffix.begin(), suffix.end(), [](unsigned char c) { return std::isdigit(c); });
        const int n = suffix.empty() ? 1 : number ? std::stoi(suffix) : 0;
        return std::pair{stem.substr(0, std::min(stem.size(), timeLength)), n};
    };
    return key(a) < key(b);
}

std::vector<fs::path> KeptRaces(const fs::path& folder) {
    std::vector<fs::path> races;
    std::error_code ec;
    // With the error code, a folder that cannot be opened yields no entries instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // Best files fail the prefix test, so the pruning in Keep cannot reach them.
        if (entry.is_regular_file(ec) && name.starts_with(kRacePrefix) && name.ends_with(kExtension))
            races.push_back(entry.path());
    }
    std::sort(races.begin(), races.end(), OlderRace);
    return races;
}

}  // namespace

std::string ReplayStore::Folder(const std::string& dataFolder) { return (fs::path(dataFolder) / "replays").string(); }

std::string ReplayStore::BestFileName(GameMode mode, RoadType road) {
    return "best-" + std::string(ToString(mode)) + "-" + std::string(ToString(road)) + kExtension;
}

bool ReplayStore::Beats(const ReplayFigures& a, const ReplayFigures& b) {
    // Both comparisons are strict, so a tie on score and distance is no win.
    if (a.score != b.score) return a.score > b.score;
    return a.distance > b.distance;
}

bool ReplayStore::Read(const std::string& path, Replay& out, std::string& error) {
    std::string bytes;
    if (!Engine::ReadFile(path, bytes, &error)) return false;
    return DecodeReplay(bytes, out, error);
}

bool ReplayStore::Keep(const std::string& dataFolder, const Replay& replay, int64_t whenMs, std::string& error) {
    const fs::path folder = Folder(dataFolder);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot make the replays folder " + folder.string() + ": " + ec.message();
        return false;
    }
    // A race killed while its replay was written left its temporary file.
    Engine::RemoveStaleTemporariesIn(folder.string());
    const std::string bytes = EncodeReplay(replay);
    const std::string stem = RaceStem(whenMs);
    fs::path path = folder / (stem + kExtension);
    // Takes the first free name: a third race in the same millisecond gets "-3".
    for (int n = 2; fs::exists(path, ec); ++n) path = folder / (stem + "-" + std::to_string(n) + kExtension);
    if (!Engine::WriteFileAtomic(path.string(), bytes, &error)) return false;

    const fs::path best = folder / BestFileName(replay.mode, replay.road);
    Replay kept;
    std::string keptError;
    // An unreadable best (damaged, or of another build) gives way to a run that can be raced against.
    const bool keep = !fs::exists(best, ec) || !Read(best.string(), kept, keptError) || kept.buildId != replay.buildId ||
                      Beats(replay.figures, kept.figures);
    // The race itself is already on disk, so a failure here is logged and Keep still returns true.
    if (keep && !Engine::WriteFileAtomic(best.string(), bytes, &keptError))
        Engine::Log::Error("Replay: the best run could not be kept: " + keptError);

    std::vector<fs::path> races = KeptRaces(folder);
    // With 12 races, indexes 0 and 1 go. Adding to i avoids subtracting from an unsigned size,
    // which would wrap when fewer than ten are kept.
    for (size_t i = 0; i + kRacesKept < races.size(); ++i) fs::remove(races[i], ec);
    return true;
}

std::vector<StoredReplay> ReplayStore::List(const std::string& dataFolder) {
    const fs::path folder = Folder(dataFolder);
    std::vector<fs::path> paths = KeptRaces(folder);
    std::reverse(paths.begin(), paths.end());
    std::vector<fs::path> bests;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(ec) && name.starts_with("best-") && name.ends_with(kExtension)) bests.push_back(entry.path());
    }
    std::sort(bests.begin(), bests.end());
    // Entries from this index on are best runs; the loop below relies on it to set their flag.
    const size_t races = paths.size();
    paths.insert(paths.end(), bests.begin(), bests.end());

    std::vector<StoredReplay> out;
    for (size_t i = 0; i < paths.size(); ++i) {
        Replay replay;
        std::string error;
        if (!Read(paths[i].string(), replay, error)) {
            Engine::Log::Warning("Replay: " + paths[i].string() + " is not listed: " + error);
            continue;
        }
        // A replay that reads well but comes from another build is left out without a warning.
        if (replay.buildId != BuildId()) continue;
        out.push_back({paths[i].string(), i >= races, replay.mode, replay.road, replay.car.id, replay.figures});
    }
    return out;
}

std::optional<Replay> ReplayStore::Best(const std::string& dataFolder, GameMode mode, RoadType road) {
    const fs::path path = fs::path(Folder(dataFolder)) / BestFileName(mode, road);
    std::error_code ec;
    if (!fs::exists(path, ec)) return std::nullopt;
    Replay replay;
    std::string error;
    if (!Read(path.string(), replay, error)) {
        Engine::Log::Warning("Replay: the best run " + path.string() + " is not used: " + error);
        return std::nullopt;
    }
    // The content is checked as well as the name, so a file renamed to another mode or road is not
    // raced against.
    if (replay.buildId != BuildId() || replay.mode != mode || replay.road != road) return std::nullopt;
    return replay;
}

}  // namespace Korvane
