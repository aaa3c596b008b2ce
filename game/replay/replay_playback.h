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

    // Readies the loaded profile for the recorded race; false, with the reason, if this game lacks its car.
    static bool PrepareProfile(const Replay& replay, std::string& error);

private:
    static inline Replay replay;
    static inline std::string file;
    static inline bool active = false;
    static inline bool failed = false;
    static inline bool checked = false;
};

}  // namespace Korvane
