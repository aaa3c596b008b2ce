// Test scripts: a line per command, run one step per frame before the frame's input is read.
//   wait S          let S seconds pass (real time, so it runs on while the game is frozen)
//   waitgame S      let S seconds of game time pass (a slow machine stretches them in real time, not in the game);
//                   game waits in a row keep one timeline, so frames longer than a wait do not add up
//   until PATH      wait until an active object is at PATH (a name or a hierarchy path); until !PATH: none is
//   click PATH      press and release the button at hierarchy path PATH ("Canvas/Panel/Play") in any loaded
//                   scene; it fails when a touch on the button's centre would land on something over it
//   hold PATH S     press that button, release it S seconds later (holds of several buttons overlap)
//   key NAME        tap a key (see Input::KeyFromName)
//   keydown NAME / keyup NAME
//   expect PATH TEXT   the text at PATH must contain TEXT; a failure is logged as an error
//   screenshot FILE save a picture of the window
// Blank lines and lines starting with '#' are skipped.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

struct ScriptCommand {
    std::string verb;
    std::string path;    // PATH, NAME or FILE
    std::string text;    // TEXT of expect
    double seconds = 0;  // S of wait and hold
    int line = 0;
};

class Script {
public:
    // False with a reason naming the line for an unknown verb or a malformed argument.
    [[nodiscard]] bool Load(const std::string& file, std::string& error);
    [[nodiscard]] bool Parse(const std::string& source, std::string& error);

    // Runs commands until one has to wait; call once per frame before Runtime::Step.
    void Update(double realNow);
    bool Finished() const { return next_ >= commands_.size() && holds_.empty(); }
    int Failures() const { return failures_; }
    const std::vector<ScriptCommand>& Commands() const { return commands_; }

    // How a screenshot is taken (the window runner sets it); without one the command fails.
    std::function<bool(const std::string& file, std::string& error)> screenshot;

private:
    void Fail(const ScriptCommand& c, const std::string& why);
    std::vector<ScriptCommand> commands_;
    size_t next_ = 0;
    double waitUntil_ = -1;
    double gameWaitUntil_ = -1;
    // Where the last game wait ended on the game's timeline; -1 once anything else has waited since.
    double gameTimeline_ = -1;
    // The index of the `until` command waiting, if one is.
    std::optional<size_t> untilCommand_;
    struct Hold {
        std::string path;
        double release = 0;
    };
    std::vector<Hold> holds_;
    std::vector<std::string> keysToRelease_;
    int failures_ = 0;
};

}  // namespace Engine
