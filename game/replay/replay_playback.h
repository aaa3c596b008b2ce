// A run that plays a replay file (--replay): the file read and checked, the race started from what the
// replay recorded (car, upgrades, tunings, settings, funds and record) on a scratch data folder of its own,
// so the payout, the records and the profile of the player stay as they were; at the end the figures the
// race played out to are checked against the recorded ones.
#pragma once

#include <functional>
#include <string>

#include "game/shared/replay.h"

namespace Korvane {

// The exit status of a replay that cannot be played (unreadable, damaged, truncated, of another build or
// format version) or that played out differently from its recording.
inline constexpr int kReplayMismatchStatus = 3;

class ReplayPlayback {
public:
    // Reads and checks the file and moves the run onto a scratch data folder; false, with the reason, when
    // it cannot be played.
    static bool Open(const std::string& path, std::string& error);
    // Then launches its race; `beforeCar` runs where LaunchRace's `prepare` does (the run's helpers are
    // made there, so they stand before the car and the race as they did when it was recorded).
    static bool Launch(std::string& error, const std::function<bool(std::string& error)>& beforeCar = {});
    static bool Active() { return active; }
    // The recorded race's seed, and its frames started playing (the race scene's start calls it).
    static uint64_t Seed() { return replay.seed; }
    static void BeginRace();
    // The recorded frames have all run.
    static bool Finished();
    // Compares the race's end with the recording (once, when the report is made) and puts the recorded
    // seed in the report.
    static void Check();
    // kReplayMismatchStatus after a replay that failed, 0 otherwise.
    static int FailureStatus() { return failed ? kReplayMismatchStatus : 0; }

    // Watching inside the running game: the file read and checked, the player's profile saved and the race
    // played on a copy of it, the race scene loaded through the loader with the recorded car. `beforeCar`
    // makes the player of the presses, before the car as a driver's helpers are.
    static bool Watch(const std::string& path, std::string& error, const std::function<void()>& beforeCar);
    static bool Watching() { return watching; }
    // Back to the garage from a watch, the player's profile read again from its own folder; says whether
    // the race played out to its recorded figures when it ran to its end.
    static void EndWatch();

    // Readies the loaded profile for the recorded race; false, with the reason, if this game lacks its car.
    static bool PrepareProfile(const Replay& replay, std::string& error);

private:
    static void RestoreProfile();

    static inline Replay replay;
    static inline std::string file;
    static inline std::string homePath;
    static inline bool watching = false;
    static inline bool active = false;
    static inline bool failed = false;
    static inline bool checked = false;
};

}  // namespace Korvane
