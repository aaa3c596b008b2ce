// The runner's command line (not the game's): how to start, what to drive, what to write on exit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/log.h"

namespace Engine {

struct CommandLine {
    bool headless = false;
    uint64_t seed = 0;
    std::string dataDir;          // empty: the default persistent data folder
    int fps = 30;                 // frame rate of the headless virtual clock
    bool fpsGiven = false;
    std::string raceMode, raceRoad;  // both set with --race
    bool autopilot = false;
    // Windowed runs draw frames as fast as they can instead of at the game's frame rate (benchmarks).
    bool uncapped = false;
    // Size of the window in pixels (--window WxH).
    int windowWidth = 1280, windowHeight = 720;
    // Windowed runs draw at most this many frames a second instead of the game's rate; 0: the game's.
    int maxFps = 0;
    std::optional<double> seconds;   // stop after this much game time
    std::string scriptFile;
    std::string reportFile;       // "-" is standard output
    std::string traceFile;
    std::string screenshotFile;
    std::string replayFile;       // a recorded race to play back instead of a new one
    std::string signIn;           // the game service's sign-in answer for this run; the game checks it
    std::string sceneName;        // open this scene at start instead of the start scene
    bool calibrate = false;       // run the acceleration calibration over every car and exit
    bool calibrateWrite = false;  // ... and write what it found into the cars' data
    LogLevel logLevel = LogLevel::Message;
    bool help = false;
};

// Strict: an unknown flag, a missing value or a malformed number is an error with a one-line reason.
[[nodiscard]] bool ParseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error);
// The usage line of the program called `programName`.
std::string UsageText(const std::string& programName);

}  // namespace Engine
