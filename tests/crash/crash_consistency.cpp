// Kills the game (SIGKILL) at random moments in and around its saves and checks that the profile survives:
// after every kill both files are one of the versions the game writes on its way, and after the next start
// nothing was moved aside and no temporary file is left.
//
//   crash-consistency --game PATH [--kills N] [--seed S] [--folder DIR]
//
// A reference run, watched with inotify, finds when the saves happen; half the kills aim within a few
// milliseconds of one of those moments, the rest anywhere in the run.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

// Three saves at start-up (steering, gears, funds) and a payout at the time-attack game over; four settings
// flushed at start-up and the store saved at exit.
const std::string kInitialData =
    R"({"saveCount":41,"steering":1,"funds":"MTIzNDU2","autoGears":true,"carData":[{"id":"71674838-cd90-438f-89d0-4be9518d247a","baseMaterial":"","BuyedTuningIds":[1,2],"EngineUpgradeLevel":3,"AccelerationUpgradeLevel":2,"TopSpeedUpgradeLevel":1,"HandlingUpgradeLevel":0,"BrakingPowerUpgradeLevel":4,"Color":{"x":0.5,"y":0.25,"z":1.0},"CurrentPaintTuning":65000,"CurrentWheels":65000},{"id":"second-car","baseMaterial":"","BuyedTuningIds":[],"EngineUpgradeLevel":0,"AccelerationUpgradeLevel":0,"TopSpeedUpgradeLevel":0,"HandlingUpgradeLevel":0,"BrakingPowerUpgradeLevel":0,"Color":{"x":0.0,"y":0.0,"z":0.0},"CurrentPaintTuning":65000,"CurrentWheels":65000}],"RoadsUnlocked":[1,0,1,0],"SpinCarsUnlocked":[3]})";
const std::string kInitialSettings =
    R"({"FreeRoamingModeRecord":{"type":"int","value":5},"IsTutorialDone":{"type":"int","value":1},"NormalModeRecord":{"type":"int","value":1520},"TimeAttackModeRecord":{"type":"int","value":100},"344280f6-c460-4002-9fc9-8961320d27cb":{"type":"string","value":"True"},"ae536984-a89c-4abb-b29e-af19c39f47f6":{"type":"string","value":"True"},"c6ec5de4-e915-44b3-8b5e-996e27db67c4":{"type":"int","value":2},"d9e6f0de-be62-4b9e-94bd-2e34eec59a81":{"type":"string","value":"True"}})";

struct Options {
    std::string game;
    int kills = 20;
    unsigned seed = 1;
    std::string folder;
};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

void ResetProfile(const fs::path& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    WriteAll(dir / "data.json", kInitialData);
    WriteAll(dir / "settings.json", kInitialSettings);
}

pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

std::vector<std::string> RaceArgs(const Options& o, const fs::path& dir) {
    return {o.game, "--headless", "--data-dir", dir.string(), "--race", "TimeAttack", "Highway", "--autopilot", "--log-level", "none"};
}

// The run ends at the time-attack game over; the next start only has to load and save the profile.
std::vector<std::string> RestartArgs(const Options& o, const fs::path& dir) {
    return {o.game, "--headless", "--data-dir", dir.string(), "--race", "FreeRoaming", "Highway", "--seconds", "0.2",
            "--log-level", "none"};
}

int Wait(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

struct Reference {
    json finalData;
    json initialSettings, finalSettings;
    double seconds = 0;
    std::vector<double> saveMoments;  // seconds after the spawn
};

// Runs the game once to its end, noting when files in the folder are created, written or renamed.
std::optional<Reference> RunReference(const Options& o, const fs::path& dir, std::string& error) {
    ResetProfile(dir);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, dir.c_str(), IN_CREATE | IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
        error = "inotify is not available";
        return std::nullopt;
    }
    Reference ref;
    const auto start = Clock::now();
    const pid_t pid = Spawn(RaceArgs(o, dir));
    if (pid < 0) {
        error = "could not start " + o.game;
        return std::nullopt;
    }
    int status = 0;
    for (;;) {
        pollfd p{watch, POLLIN, 0};
        if (poll(&p, 1, 1) > 0) {
            alignas(inotify_event) char buffer[4096];
            const double at = std::chrono::duration<double>(Clock::now() - start).count();
            while (read(watch, buffer, sizeof buffer) > 0) ref.saveMoments.push_back(at);
        }
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
    }
    ref.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    close(watch);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "the reference run failed";
        return std::nullopt;
    }
    ref.finalData = json::parse(ReadAll(dir / "data.json"));
    ref.initialSettings = json::parse(kInitialSettings);
    ref.finalSettings = json::parse(ReadAll(dir / "settings.json"));
    if (ref.saveMoments.empty()) {
        error = "the reference run saved nothing";
        return std::nullopt;
    }
    return ref;
}

std::optional<json> ParseOrNull(const std::string& text) {
    try {
        return json::parse(text);
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

// The start file, or what a save on the way wrote: the final content with an earlier count and the old
// balance, or the final file itself.
bool AllowedData(const std::string& text, const Reference& ref) {
    if (text == kInitialData) return true;
    auto got = ParseOrNull(text);
    if (!got || !got->is_object() || !(*got)["saveCount"].is_number_integer()) return false;
    const json initial = json::parse(kInitialData);
    const int count = (*got)["saveCount"].get<int>(), first = initial["saveCount"], last = ref.finalData["saveCount"];
    if (count <= first || count > last) return false;
    json expected = ref.finalData;
    expected["saveCount"] = count;
    if (count < last) expected["funds"] = initial["funds"];
    return *got == expected;
}

// Each key as it was at the start or as the run leaves it.
bool AllowedSettings(const std::string& text, const Reference& ref) {
    if (text == kInitialSettings) return true;
    auto got = ParseOrNull(text);
    if (!got || !got->is_object()) return false;
    json keys = ref.initialSettings;
    keys.update(ref.finalSettings);
    for (const auto& [key, value] : got->items())
        if (!keys.contains(key)) return false;
    for (const auto& [key, unused] : keys.items()) {
        const json* value = got->contains(key) ? &(*got)[key] : nullptr;
        const bool asBefore = ref.initialSettings.contains(key) ? value && *value == ref.initialSettings[key] : !value;
        const bool asAfter = ref.finalSettings.contains(key) && value && *value == ref.finalSettings[key];
        if (!asBefore && !asAfter) return false;
    }
    return true;
}

// Names of files in the folder other than the two files themselves.
// Whatever lies in the profile's folder beside its two files, the game service's file (whole) and the replays
// the game keeps.
std::vector<std::string> Leftovers(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name == "replays" && entry.is_directory()) {
            for (const auto& replay : fs::directory_iterator(entry.path()))
                if (replay.path().extension() != ".kvreplay") names.push_back("replays/" + replay.path().filename().string());
            continue;
        }
        if (name == "game_service.json") {
            if (!ParseOrNull(ReadAll(entry.path()))) names.push_back(name + " (not whole)");
            continue;
        }
        if (name != "data.json" && name != "settings.json") names.push_back(name);
    }
    return names;
}

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return false;
        const std::string v = argv[++i];
        if (a == "--game") o.game = v;
        else if (a == "--kills") o.kills = std::atoi(v.c_str());
        else if (a == "--seed") o.seed = static_cast<unsigned>(std::strtoul(v.c_str(), nullptr, 10));
        else if (a == "--folder") o.folder = v;
        else return false;
    }
    return !o.game.empty() && o.kills > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, o)) {
        std::fprintf(stderr, "usage: crash-consistency --game PATH [--kills N] [--seed S] [--folder DIR]\n");
        return 2;
    }
    const fs::path dir = o.folder.empty() ? fs::temp_directory_path() / ("korvane-crash-" + std::to_string(getpid())) : fs::path(o.folder);
    std::string error;
    auto ref = RunReference(o, dir, error);
    if (!ref) {
        std::fprintf(stderr, "crash-consistency: %s\n", error.c_str());
        return 1;
    }

    std::mt19937 random(o.seed);
    std::uniform_real_distribution<double> anywhere(0.0, ref->seconds * 1.1);
    std::uniform_real_distribution<double> jitter(-0.004, 0.004);
    std::uniform_int_distribution<size_t> moment(0, ref->saveMoments.size() - 1);
    int failures = 0, killedMidRun = 0;
    for (int i = 0; i < o.kills; ++i) {
        ResetProfile(dir);
        const double at = std::max(0.0, i % 2 ? anywhere(random) : ref->saveMoments[moment(random)] + jitter(random));
        const pid_t pid = Spawn(RaceArgs(o, dir));
        if (pid < 0) {
            std::fprintf(stderr, "crash-consistency: could not start %s\n", o.game.c_str());
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(at));
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ++killedMidRun;
        }
        auto fail = [&](const std::string& what) {
            ++failures;
            std::fprintf(stderr, "crash-consistency: kill %d at %.4f s: %s\n", i, at, what.c_str());
        };
        const std::string data = ReadAll(dir / "data.json"), settings = ReadAll(dir / "settings.json");
        if (!AllowedData(data, *ref)) fail("data.json is no version the game writes: " + data);
        if (!AllowedSettings(settings, *ref)) fail("settings.json is no version the game writes: " + settings);
        for (const auto& name : Leftovers(dir))
            if (name.find(".tmp-") == std::string::npos) fail("left beside the profile after the kill: " + name);

        if (const int restart = Wait(Spawn(RestartArgs(o, dir))); restart != 0)
            fail("the next start exited with " + std::to_string(restart));
        for (const auto& name : Leftovers(dir)) fail("left beside the profile after the next start: " + name);
        auto after = ParseOrNull(ReadAll(dir / "data.json"));
        if (!after || (*after)["carData"].size() != 2) fail("the next start lost the cars");
    }
    fs::remove_all(dir);
    std::printf("crash-consistency: %d kills (%d mid-run), %zu save moments in a %.3f s run, %d failures\n", o.kills,
                killedMidRun, ref->saveMoments.size(), ref->seconds, failures);
    return failures == 0 ? 0 : 1;
}
