/*
 * Turns the runner's argument list into a CommandLine in one pass from left to right, then checks
 * the combinations that no single option can judge. Each branch of the pass handles an option or a
 * group of like ones, takes values through a shared helper, and either fills fields or leaves a
 * one-line reason in the error and returns false. Nothing is printed here and the process is not
 * ended, so the caller acts on both the error and the help flag. An option given twice keeps its
 * last value.
 */
#include "engine/app/command_line.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace Engine {
namespace {

// Succeeds only when the number uses up the whole text: "30fps" stops at the f and fails, though
// `out` may already hold 30. from_chars skips no leading blanks, takes no plus sign and reports a
// value too large for T as an error.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

// The text is not derived from the parser, so an option added there has to be added here by hand.
std::string UsageText(const std::string& programName) {
    return "usage: " + programName + " [--headless] [--seed N] [--data-dir DIR] [--fps N] [--race MODE ROAD] [--autopilot] "
           "[--seconds S] [--sign-in STATUS] [--script FILE] [--report FILE|-] [--trace FILE] [--screenshot FILE] "
           "[--replay FILE] [--scene NAME] [--calibrate [--write]] [--log-level message|warning|error|none] "
           "[--uncapped | --max-fps N] [--window WxH]";
}

bool ParseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error) {
    // Starts from the defaults, so nothing from an earlier parse lingers. After a failure `out`
    // still holds the options read before the bad one.
    out = CommandLine{};
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Moves `i` past the value, so the loop never sees it as an option. The next argument is
        // taken whatever it looks like, which lets --report take "-". On null the error is already
        // set and the caller only has to return false.
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs " + what;
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--autopilot") {
            out.autopilot = true;
        } else if (arg == "--uncapped") {
            out.uncapped = true;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad option later in the line still makes the call
            // fail.
            out.help = true;
        } else if (arg == "--seed") {
            const char* v = value("a whole number");
            if (!v) return false;
            // The seed is an unsigned 64-bit number, so "-1" is refused rather than wrapped round.
            if (!ParseNumber(v, out.seed)) {
                error = std::string("--seed: '") + v + "' is not a whole number";
                return false;
            }
        } else if (arg == "--fps") {
            const char* v = value("a frame rate");
            if (!v) return false;
            if (!ParseNumber(v, out.fps) || out.fps < 1 || out.fps > 1000) {
                error = std::string("--fps: '") + v + "' is not a frame rate from 1 to 1000";
                return false;
            }
            // Tells an explicit "--fps 30" from the default, which is also 30.
            out.fpsGiven = true;
        } else if (arg == "--window") {
            const char* v = value("a size such as 1920x1080");
            if (!v) return false;
            const std::string_view size = v;
            const size_t x = size.find('x');
            int w = 0, h = 0;
            // "1920x1080" splits at the first x into 1920 and 1080. In "640x480x2" the second part
            // is "480x2", which ParseNumber refuses. The fields are written only once both sides
            // have passed.
            if (x == std::string_view::npos || !ParseNumber(size.substr(0, x), w) || !ParseNumber(size.substr(x + 1), h) || w < 320 ||
                h < 240 || w > 7680 || h > 4320) {
                error = std::string("--window: '") + v + "' is not a size from 320x240 to 7680x4320";
                return false;
            }
            out.windowWidth = w;
            out.windowHeight = h;
        } else if (arg == "--max-fps") {
            const char* v = value("a frame rate");
            if (!v) return false;
            // Zero is refused because in this field it means that no cap was given; the check
            // against --uncapped below relies on that.
            if (!ParseNumber(v, out.maxFps) || out.maxFps < 1 || out.maxFps > 1000) {
                error = std::string("--max-fps: '") + v + "' is not a frame rate from 1 to 1000";
                return false;
            }
        } else if (arg == "--seconds") {
            const char* v = value("a number of seconds");
            if (!v) return false;
            double s = 0;
            // from_chars also reads "inf" and "nan", and a NaN would pass the comparison with 0,
            // hence the finite check. Zero is allowed.
            if (!ParseNumber(v, s) || !std::isfinite(s) || s < 0) {
                error = std::string("--seconds: '") + v + "' is not a number of seconds";
                return false;
            }
            out.seconds = s;
        } else if (arg == "--race") {
            // Two calls to the helper take two arguments in a row, and the fields are set only
            // when both are there. Whether the names mean anything is not checked here.
            const char* mode = value("a game mode and a road");
            if (!mode) return false;
            const char* road = value("a road after the game mode");
            if (!road) return false;
            out.raceMode = mode;
            out.raceRoad = road;
        } else if (arg == "--data-dir" || arg == "--script" || arg == "--report" || arg == "--trace" || arg == "--screenshot" ||
                   arg == "--replay") {
            const char* v = value("a file or folder");
            if (!v) return false;
            // An empty string in these fields stands for an option that was not given, so an empty
            // value would silently drop the request.
            if (*v == '\0') {
                error = std::string(arg) + " needs a non-empty value";
                return false;
            }
            // The last arm is reached only by --screenshot, since the branch admits just these six
            // names. A seventh name added to the condition without its own arm would end up in
            // screenshotFile.
            std::string* slot = arg == "--data-dir" ? &out.dataDir
                                : arg == "--script" ? &out.scriptFile
                                : arg == "--report" ? &out.reportFile
                                : arg == "--trace"  ? &out.traceFile
                                : arg == "--replay" ? &out.replayFile
                                                    : &out.screenshotFile;
            *slot = v;
        } else if (arg == "--sign-in") {
            const char* v = value("a sign-in status");
            if (!v) return false;
            out.signIn = v;
        } else if (arg == "--scene") {
            const char* v = value("a scene name");
            if (!v) return false;
            out.sceneName = v;
        } else if (arg == "--calibrate") {
            out.calibrate = true;
        } else if (arg == "--write") {
            out.calibrateWrite = true;
        } else if (arg == "--log-level") {
            const char* v = value("a level");
            if (!v) return false;
            if (!Log::ParseLevel(v, out.logLevel)) {
                error = std::string("--log-level: '") + v + "' is not one of message, warning, error, none";
                return false;
            }
        } else {
            error = "unknown option '" + std::string(arg) + "'";
            return false;
        }
    }
    // The combinations are checked after the loop so that the order of the options does not
    // matter.
    if (out.uncapped && out.maxFps > 0) {
        error = "--uncapped and --max-fps cannot go together";
        return false;
    }
    if (!out.screenshotFile.empty() && out.headless) {
        error = "--screenshot needs a window and cannot work with --headless";
        return false;
    }
    // This asks whether --seconds was given, not for its value: "--seconds 0" passes.
    if (!out.screenshotFile.empty() && !out.seconds) {
        error = "--screenshot needs --seconds to say when to take it";
        return false;
    }
    if (out.calibrateWrite && !out.calibrate) {
        error = "--write belongs to --calibrate";
        return false;
    }
    // A script may still drive the playback's own buttons; the race follows the recording.
    if (!out.replayFile.empty() && (out.autopilot || !out.raceMode.empty())) {
        error = "--replay plays a recorded race: it takes no --race or --autopilot";
        return false;
    }
    return true;
}

}  // namespace Engine
