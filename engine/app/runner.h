// Main loop: headless on a virtual clock as fast as the CPU allows, or windowed on the wall clock.
#pragma once

#include <functional>
#include <string>

#include "engine/app/command_line.h"

namespace Engine {

struct GameHooks {
    // The executable's name, for its messages, its usage line and its data folder; and the window's title.
    std::string programName = "game";
    std::string windowTitle = "Game";
    // Checks the game's own argument values (mode and road names); false is a bad argument (exit 2).
    std::function<bool(const CommandLine&, std::string& error)> validate;
    // Registers scenes and loads the first one; false (with a reason) fails the start.
    std::function<bool(const CommandLine&, std::string& error)> start;
    // Asked after every frame: true ends the run (for example at a game over).
    std::function<bool()> finished;
    // Adds the game's members to the run report.
    std::function<void()> report;
    // Asked at exit, after the settings store is saved: saves what the game keeps. False, with the reason,
    // makes the run exit 1.
    std::function<bool(std::string& error)> save;
    // Closes what the game wrote during the run (the trace); false, with a reason, fails the run (exit 1).
    std::function<bool(std::string& error)> finish;
    // Called before every frame with the step the runner's clock measured; returns the step to run
    // (a recording notes it, a replay substitutes the recorded one).
    std::function<double(double measured)> frameStep;
    // Asked after a failed start and after the run: a non-zero value is the game's own exit status.
    std::function<int()> failureStatus;
    // Windowed runs: the game frames to run in a window frame of `realDt` seconds (a replay's pause and
    // speed); one when unset. A window frame with none still takes input, calls idleFrame and redraws.
    std::function<int(double realDt)> framesThisTick;
    std::function<void(double realDt)> idleFrame;
};

// Parses the command line, runs the game and returns the process exit status: 0 on a clean run, 2 on bad
// arguments, 1 on a failed start or when progress could not be saved at exit, or the game's failureStatus
// when it gives one.
int RunMain(int argc, const char* const* argv, const GameHooks& hooks);

}  // namespace Engine
