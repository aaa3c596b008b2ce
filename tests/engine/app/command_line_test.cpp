/*
 * Checks how a list of arguments becomes a filled CommandLine or a message saying what is wrong.
 * Both tests go through the Parse helper, which adds the program name and hands back the parser's
 * verdict, and both start from a fresh CommandLine so no option leaks between cases. Good lines
 * are checked field by field, bad ones by the exact text of the message. Changing the wording of
 * an error therefore means changing the table here as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/command_line.h"

using Engine::CommandLine;

namespace {

// Takes the vector by value, so adding to it leaves the caller's list alone; the rejection table
// relies on this, since its cases are const.
bool Parse(std::vector<const char*> args, CommandLine& cl, std::string& error) {
    // Element 0 stands where a real argv has the program's name, so the options begin at index 1
    // and the count includes it.
    args.insert(args.begin(), "korvane-drive");
    return Engine::ParseCommandLine(static_cast<int>(args.size()), args.data(), cl, error);
}

}  // namespace

TEST(CommandLineTest, AcceptsTheWholeLine) {
    CommandLine cl;
    std::string error;
    // Nearly every option at once, which also shows they can be combined. --headless is left out
    // because --screenshot refuses it, and --seconds is there because --screenshot needs it.
    ASSERT_TRUE(Parse({"--seed", "7", "--data-dir", "/tmp/d", "--fps", "60", "--race", "TimeAttack", "Highway",
                       "--autopilot", "--seconds", "12.5", "--script", "s.txt", "--report", "-", "--trace", "t.csv",
                       "--screenshot", "a.png", "--log-level", "warning", "--uncapped", "--window", "1920x1080"},
                      cl, error))
        << error;
    EXPECT_FALSE(cl.headless);
    EXPECT_EQ(cl.seed, 7u);
    EXPECT_EQ(cl.dataDir, "/tmp/d");
    EXPECT_EQ(cl.fps, 60);
    EXPECT_EQ(cl.raceMode, "TimeAttack");
    EXPECT_EQ(cl.raceRoad, "Highway");
    EXPECT_TRUE(cl.autopilot);
    // Fatal, since an unset optional must not be dereferenced on the next line.
    ASSERT_TRUE(cl.seconds);
    EXPECT_DOUBLE_EQ(*cl.seconds, 12.5);
    EXPECT_EQ(cl.scriptFile, "s.txt");
    EXPECT_EQ(cl.reportFile, "-");
    EXPECT_EQ(cl.traceFile, "t.csv");
    EXPECT_EQ(cl.screenshotFile, "a.png");
    EXPECT_EQ(cl.logLevel, Engine::LogLevel::Warning);
    EXPECT_TRUE(cl.uncapped);
    EXPECT_EQ(cl.windowWidth, 1920);
    EXPECT_EQ(cl.windowHeight, 1080);

    // Parsed on its own, because --headless cannot share a line with the --screenshot above.
    CommandLine headless;
    ASSERT_TRUE(Parse({"--headless", "--report", "-"}, headless, error)) << error;
    EXPECT_TRUE(headless.headless);
    // 0 means no limit was given. It cannot be confused with a user's value, as --max-fps accepts
    // 1 to 1000.
    EXPECT_EQ(headless.maxFps, 0);

    // Also needs its own line: --max-fps and --uncapped exclude each other.
    CommandLine capped;
    ASSERT_TRUE(Parse({"--max-fps", "120"}, capped, error)) << error;
    EXPECT_EQ(capped.maxFps, 120);
    EXPECT_FALSE(capped.uncapped);
}

TEST(CommandLineTest, RejectsWhatIsMalformed) {
    // `reason` is the complete expected message and doubles as the label when a case fails.
    struct Case {
        std::vector<const char*> args;
        const char* reason;
    };
    // Single options with a missing or bad value come first, and clashes between options are mixed
    // in further down. The value after --seed is read as its value even when it starts with a
    // dash, so -3 is reported as a bad number and not as an unknown option. --replay is tried both
    // before and after the option it clashes with, so the check must not depend on order.
    const std::vector<Case> cases = {
        {{"--no-such-flag"}, "unknown option '--no-such-flag'"},
        {{"--seed"}, "--seed needs a whole number"},
        {{"--seed", "-3"}, "--seed: '-3' is not a whole number"},
        {{"--seed", "12abc"}, "--seed: '12abc' is not a whole number"},
        {{"--fps", "0"}, "--fps: '0' is not a frame rate from 1 to 1000"},
        {{"--window", "1920"}, "--window: '1920' is not a size from 320x240 to 7680x4320"},
        {{"--window", "100x100"}, "--window: '100x100' is not a size from 320x240 to 7680x4320"},
        {{"--max-fps"}, "--max-fps needs a frame rate"},
        {{"--max-fps", "0"}, "--max-fps: '0' is not a frame rate from 1 to 1000"},
        {{"--max-fps", "60", "--uncapped"}, "--uncapped and --max-fps cannot go together"},
        {{"--seconds", "nan"}, "--seconds: 'nan' is not a number of seconds"},
        {{"--seconds", "-1"}, "--seconds: '-1' is not a number of seconds"},
        {{"--race", "NormalDrive"}, "--race needs a road after the game mode"},
        {{"--report", ""}, "--report needs a non-empty value"},
        {{"--log-level", "loud"}, "--log-level: 'loud' is not one of message, warning, error, none"},
        {{"headless"}, "unknown option 'headless'"},
        {{"--headless", "--seconds", "3", "--screenshot", "a.png"}, "--screenshot needs a window and cannot work with --headless"},
        {{"--screenshot", "a.png"}, "--screenshot needs --seconds to say when to take it"},
        {{"--replay"}, "--replay needs a file or folder"},
        {{"--replay", "r.kvreplay", "--autopilot"}, "--replay plays a recorded race: it takes no --race or --autopilot"},
        {{"--race", "NormalDrive", "Highway", "--replay", "r.kvreplay"},
         "--replay plays a recorded race: it takes no --race or --autopilot"},
    };
    for (const auto& c : cases) {
        CommandLine cl;
        std::string error;
        EXPECT_FALSE(Parse(c.args, cl, error)) << c.reason;
        // Compared for equality, not searched for, so extra or missing words in the message fail
        // too.
        EXPECT_EQ(error, c.reason);
    }
}
