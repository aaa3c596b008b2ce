// Races recorded by the real executable and played back with --replay: the same report, clear failures
// for files that cannot be played, a profile left alone, and a ghost that changes nothing.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <cmath>
#include <fstream>
#include <sstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/replay/ghost_car.h"
#include "game/shared/replay.h"
#include "game/replay/replay_store.h"
#include "tests/e2e/e2e_support.h"
#include "tests/engine/storage/storage_test_support.h"

namespace {

namespace fs = std::filesystem;
using Korvane::Replay;

class ReplayRunTest : public ::testing::Test {
protected:
    // A data folder of a player past the tutorial, with more settings or a save file if given.
    std::string Data(const std::string& name, const std::string& settings = "", const std::string& save = "") {
        const std::string dir = folder / name;
        fs::create_directories(dir);
        std::ofstream(dir + "/settings.json") << R"({"IsTutorialDone":{"type":"int","value":1})" << settings << "}";
        if (!save.empty()) std::ofstream(dir + "/data.json") << save;
        return dir;
    }
    static E2E::Result Run(const std::string& args, const std::string& env = "") { return E2E::Run(args, env); }
    // The race's members of a report: a windowed run adds what its frames and its start cost, which no replay repeats.
    static nlohmann::json Report(const std::string& path) {
        std::ifstream in(path);
        nlohmann::json json;
        if (in) in >> json;
        for (const char* cost : {"renderedFrames", "frameMs", "updateMs", "physicsMs", "renderMs", "submitMs", "presentMs", "fps",
                                 "drawCalls", "triangles", "culled", "quality", "firstFrameMs", "garageInteractiveMs",
                                 "startWaitsMs"})
            if (json.is_object()) json.erase(cost);
        return json;
    }
    // Every file under the folder, by path.
    static void ReadAll(const std::string& dir, std::map<std::string, std::string>& files) {
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            if (!e.is_regular_file()) continue;
            EXPECT_TRUE(Engine::ReadFile(e.path().string(), files[e.path().string()])) << e.path();
        }
    }
    // The races kept in a data folder, oldest first.
    static std::vector<std::string> Races(const std::string& dir) {
        std::vector<std::string> races;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(Korvane::ReplayStore::Folder(dir), ec))
            if (e.path().filename().string().starts_with("race-")) races.push_back(e.path().string());
        std::sort(races.begin(), races.end());
        return races;
    }
    // Records a headless race in its own folder and plays it back headless; both reports (the traces must match).
    std::pair<nlohmann::json, nlohmann::json> RecordAndPlay(const std::string& name, const std::string& race,
                                                            const std::string& save = "") {
        const std::string dir = Data(name, "", save);
        const E2E::Result rec =
            Run("--headless --data-dir " + dir + " --report " + dir + "/rec.json --trace " + dir + "/rec.csv " + race);
        EXPECT_EQ(rec.status, 0) << rec.out;
        const auto races = Races(dir);
        EXPECT_EQ(races.size(), 1u) << name;
        if (races.empty()) return {};
        const E2E::Result play =
            Run("--headless --replay " + races[0] + " --report " + dir + "/play.json --trace " + dir + "/play.csv");
        EXPECT_EQ(play.status, 0) << play.out;
        std::string recorded, played;
        EXPECT_TRUE(Engine::ReadFile(dir + "/rec.csv", recorded) && Engine::ReadFile(dir + "/play.csv", played));
        EXPECT_TRUE(recorded == played) << name << ": the traces differ";
        return {Report(dir + "/rec.json"), Report(dir + "/play.json")};
    }

    Engine::StorageTest::TempFolder folder;
};

TEST_F(ReplayRunTest, SeededAutopilotRacesPlayBackToTheSameReport) {
    const struct Case {
        const char* name;
        const char* race;
        std::string save;
    } cases[] = {
        {"normal", "--race NormalDrive Highway --autopilot --seed 11 --seconds 90", ""},
        {"time-attack", "--race TimeAttack SingleLaneTwoLanes --autopilot --seed 12 --seconds 120", ""},
        {"free-roaming", "--race FreeRoaming HighwayTwoLanes --autopilot --seed 13 --seconds 60", ""},
        // Tilt steering and automatic gears: the tilt is read each physics step.
        {"tilt", "--race NormalDrive HighwayNight --autopilot --seed 14 --seconds 60",
         R"({"steering":1,"autoGears":true,"funds":"NjAwMA==","carData":[]})"},
    };
    for (const Case& c : cases) {
        const auto [recorded, played] = RecordAndPlay(c.name, c.race, c.save);
        ASSERT_TRUE(recorded.is_object() && played.is_object()) << c.name;
        EXPECT_GT(recorded["physicsSteps"].get<int>(), 0) << c.name;
        EXPECT_EQ(played, recorded) << c.name;
    }
}

TEST_F(ReplayRunTest, TheFirstRaceTutorialPlaysBack) {
    // A fresh profile: the autopilot answers each panel while the game stands still.
    const std::string dir = folder / "tutorial";
    fs::create_directories(dir);
    const E2E::Result rec = Run("--headless --data-dir " + dir + " --report " + dir + "/rec.json --race NormalDrive Highway "
                                "--autopilot --seed 5 --seconds 40");
    ASSERT_EQ(rec.status, 0) << rec.out;
    ASSERT_EQ(Races(dir).size(), 1u);
    const E2E::Result play = Run("--headless --replay " + Races(dir)[0] + " --report " + dir + "/play.json");
    ASSERT_EQ(play.status, 0) << play.out;
    EXPECT_TRUE(Report(dir + "/rec.json")["tutorialShown"].get<bool>());
    EXPECT_EQ(Report(dir + "/play.json"), Report(dir + "/rec.json"));
}

TEST_F(ReplayRunTest, AWindowedRaceWithUnevenFramesPlaysBackHeadless) {
    const std::string dir = Data("window");
    // The OpenGL driver keeps a few allocations to the end, which the leak checker of a sanitizer build would
    // count against the run.
    const E2E::Result rec = Run("--data-dir " + dir + " --report " + dir + "/rec.json --race TimeAttack Highway --autopilot "
                                "--seed 21 --seconds 4", "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0");
    for (const char* noWindow : {"could not start SDL video", "could not open the window", "could not create an OpenGL"})
        if (rec.status != 0 && rec.out.find(noWindow) != std::string::npos) GTEST_SKIP() << "no window here: " << rec.out;
    ASSERT_EQ(rec.status, 0) << rec.out;
    ASSERT_EQ(Races(dir).size(), 1u);
    Replay replay;
    std::string error;
    ASSERT_TRUE(Korvane::ReplayStore::Read(Races(dir)[0], replay, error)) << error;
    std::map<double, int> steps;
    for (const auto& f : replay.frames) steps[f.step]++;
    EXPECT_GT(steps.size(), 3u) << "the wall clock gave even steps";

    const E2E::Result play = Run("--headless --replay " + Races(dir)[0] + " --report " + dir + "/play.json");
    ASSERT_EQ(play.status, 0) << play.out;
    EXPECT_EQ(Report(dir + "/play.json"), Report(dir + "/rec.json"));
}

TEST_F(ReplayRunTest, FilesThatCannotBePlayedFailClearlyWithTheirOwnStatus) {
    const std::string dir = Data("source");
    ASSERT_EQ(Run("--headless --data-dir " + dir + " --race NormalDrive Highway --autopilot --seconds 20").status, 0);
    ASSERT_EQ(Races(dir).size(), 1u);
    std::string good;
    ASSERT_TRUE(Engine::ReadFile(Races(dir)[0], good));
    Replay otherBuild;
    std::string error;
    ASSERT_TRUE(Korvane::DecodeReplay(good, otherBuild, error)) << error;
    // Inputs that no longer lead where they led: the figures at its end tell.
    Replay otherOutcome = otherBuild;
    otherOutcome.figures.distance += 1.0f;
    otherBuild.buildId = "0000000000000000";
    std::string otherVersion = good, flipped = good;
    otherVersion[4] = 9;
    flipped[good.size() / 3] ^= 0x20;

    const struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"empty", "", "the file is empty"},
        {"truncated", good.substr(0, good.size() / 2), "truncated"},
        {"wrong-version", otherVersion, "replay format version 9, this game reads version 2"},
        {"flipped", flipped, "damaged"},
        {"other-build", Korvane::EncodeReplay(otherBuild), "recorded by another build of the game"},
        {"other-outcome", Korvane::EncodeReplay(otherOutcome), "the replay played out differently from its recording"},
    };
    for (const Case& c : cases) {
        const std::string file = folder / (std::string(c.name) + ".kvreplay");
        std::ofstream(file, std::ios::binary) << c.bytes;
        const E2E::Result r = Run("--headless --replay " + file + " --report " + file + ".json");
        EXPECT_EQ(r.status, 3) << c.name << ": " << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.name << ": " << r.out;
        EXPECT_EQ(r.out.find("AddressSanitizer"), std::string::npos) << c.name;
    }
}

TEST_F(ReplayRunTest, PlaybackPaysNothingAndLeavesTheProfileAlone) {
    const std::string dir = Data("profile");
    // The clock ends a time attack with a payout and a record.
    ASSERT_EQ(Run("--headless --data-dir " + dir + " --report " + dir + "-rec.json --race TimeAttack SingleLaneTwoLanes "
                  "--autopilot --seed 3 --seconds 130").status, 0);
    ASSERT_EQ(Races(dir).size(), 1u);
    const nlohmann::json recorded = Report(dir + "-rec.json");
    ASSERT_TRUE(recorded["gameOver"].get<bool>());
    ASSERT_GT(recorded["earnedFunds"].get<int>(), 0);
    std::map<std::string, std::string> before;
    ReadAll(dir, before);

    const E2E::Result play = Run("--headless --data-dir " + dir + " --replay " + Races(dir)[0] + " --report " + dir + "-play.json");
    ASSERT_EQ(play.status, 0) << play.out;
    // The played race pays out as the recorded one did, but only in its report.
    EXPECT_EQ(Report(dir + "-play.json"), recorded);
    std::map<std::string, std::string> after;
    ReadAll(dir, after);
    EXPECT_EQ(after, before);
}

TEST_F(ReplayRunTest, TheGhostChangesNothingInTheRace) {
    // Both folders hold the same best run; one races with the ghost, one without.
    const std::string seedRun = Data("best");
    ASSERT_EQ(Run("--headless --data-dir " + seedRun + " --race NormalDrive Highway --autopilot --seed 1 --seconds 60").status, 0);
    const std::string best = Korvane::ReplayStore::Folder(seedRun) + "/" +
                             Korvane::ReplayStore::BestFileName(Korvane::GameMode::NormalDrive, Korvane::RoadType::Highway);
    ASSERT_TRUE(fs::exists(best));
    nlohmann::json reports[2];
    for (int ghost = 0; ghost < 2; ++ghost) {
        const std::string dir = Data(ghost ? "with" : "without", ghost ? "" : R"(,"GhostCarOn":{"type":"string","value":"False"})");
        fs::create_directories(Korvane::ReplayStore::Folder(dir));
        fs::copy_file(best, Korvane::ReplayStore::Folder(dir) + "/" + fs::path(best).filename().string());
        const E2E::Result r = Run("--headless --data-dir " + dir + " --report " + dir + "/r.json --race NormalDrive Highway "
                                  "--autopilot --seed 2 --seconds 60");
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.out.find("Ghost: racing against") != std::string::npos, ghost == 1) << r.out;
        reports[ghost] = Report(dir + "/r.json");
    }
    ASSERT_TRUE(reports[0].is_object());
    EXPECT_EQ(reports[1], reports[0]);
}

TEST_F(ReplayRunTest, TheGhostFollowsTheRecordedPathAtEveryStep) {
    const std::string dir = Data("track");
    ASSERT_EQ(Run("--headless --data-dir " + dir + " --race TimeAttack SingleLaneTwoLanes --autopilot --seed 8 --seconds 60 "
                  "--trace " + dir + "/trace.csv").status, 0);
    ASSERT_EQ(Races(dir).size(), 1u);
    Replay replay;
    std::string error;
    ASSERT_TRUE(Korvane::ReplayStore::Read(Races(dir)[0], replay, error)) << error;
    std::ifstream in(dir + "/trace.csv");
    std::string line;
    std::getline(in, line);
    double worst = 0, worstT = 0, sideways = 0;
    int rows = 0;
    while (std::getline(in, line)) {
        std::stringstream ss(line);
        std::string t, state, z, x;
        std::getline(ss, t, ',');
        std::getline(ss, state, ',');
        std::getline(ss, z, ',');
        std::getline(ss, x, ',');
        const double time = std::stod(t);
        const auto pose = Korvane::GhostPoseAt(replay, time);
        ASSERT_TRUE(pose) << "no ghost at " << time;
        const double dx = pose->position.x - std::strtod(x.c_str(), nullptr);
        const double dz = pose->position.z - std::strtod(z.c_str(), nullptr);
        const double off = std::hypot(dx, dz);
        if (off > worst) worst = off, worstT = time;
        sideways = std::max(sideways, std::fabs(std::strtod(x.c_str(), nullptr)));
        ++rows;
    }
    EXPECT_GT(rows, 2900);
    // The car changed lanes on the way, so the track had curves to follow.
    EXPECT_GT(sideways, 1.0);
    EXPECT_LE(worst, 0.01) << "the ghost was " << worst << " m off at " << worstT << " s";
}

TEST_F(ReplayRunTest, ARaceDrivenByKeysPlaysBackHeadless) {
    // The keys go through the race's keyboard controls: pedals, both turn keys and manual shifts. Their times
    // are game times, so a window on a slow machine drives the same race.
    const std::string script = folder / "drive.txt";
    std::ofstream(script) << "keydown Up\nwaitgame 5\nkeydown Right\nwaitgame 0.4\nkeyup Right\nwaitgame 3\nkeydown Left\n"
                             "waitgame 0.7\nkeyup Left\nkey E\nwaitgame 2\nkey E\nkeydown Down\nwaitgame 1\nkeyup Down\n"
                             "waitgame 4\nkey E\nkeydown Right\nwaitgame 1.5\nkeyup Right\nwaitgame 10\n";
    // A slow machine's long window frames hold a turn key for whole frames, so the window's car may end in a
    // lane with traffic and crash a little before the brakes go on.
    const struct Case {
        const char* name;
        const char* flags;
        const char* env;
        double km;
    } cases[] = {
        {"headless", "--headless --race NormalDrive HighwayTwoLanes", "", 0.1},
        {"window", "--race TimeAttack Highway", "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0", 0.08},
    };
    for (const Case& c : cases) {
        const std::string dir = Data(c.name);
        const E2E::Result rec = Run(std::string(c.flags) + " --data-dir " + dir + " --report " + dir + "/rec.json --script " +
                                    script + " --seconds 12 --seed 5", c.env);
        // Where no window opens there is only the headless case.
        if (std::string(c.name) == "window" && rec.status != 0 && rec.out.find("could not") != std::string::npos) continue;
        ASSERT_EQ(rec.status, 0) << c.name << ": " << rec.out;
        ASSERT_EQ(Races(dir).size(), 1u) << c.name;
        const E2E::Result play = Run("--headless --replay " + Races(dir)[0] + " --report " + dir + "/play.json");
        ASSERT_EQ(play.status, 0) << c.name << ": " << play.out;
        const nlohmann::json recorded = Report(dir + "/rec.json");
        EXPECT_GT(recorded["distanceKm"].get<double>(), c.km) << c.name;
        EXPECT_GT(recorded["maxSpeedKmh"].get<double>(), 100.0) << c.name << ": the held gas and the shifts";
        EXPECT_EQ(Report(dir + "/play.json"), recorded) << c.name;
    }
}

TEST_F(ReplayRunTest, EveryRaceOfARunFromTheGarageOnPlaysBackExactly) {
    // Menus first, then a race, the same race again from the pause screen, and back to the garage: the
    // second race starts after frames, game time and random draws of everything before it.
    const std::string dir = Data("menus");
    const std::string script = folder / "menus.txt";
    std::ofstream(script) << "until GarageUI/Showroom/NextCar\nuntil !LoadingScreen\nwait 0.5\n"
                             "click GarageUI/Showroom/Actions/Options/Race\nwait 0.3\n"
                             "click GarageUI/PlayMenu/Modes/FreeRoaming\nwait 0.3\nclick GarageUI/PlayMenu/Roads/Highway\nwait 14\n"
                             "key Escape\nwait 0.5\nclick PauseScreen/Panel/Replay\nwait 9.7\n"
                             "key Escape\nwait 0.5\nclick PauseScreen/Panel/Garage\nwait 5\n";
    const E2E::Result run = Run("--headless --data-dir " + dir + " --report " + dir + "/run.json --autopilot --seed 31 "
                                "--seconds 45 --script " + script);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(Report(dir + "/run.json")["scene"], "Menu Scene");
    const auto races = Races(dir);
    ASSERT_EQ(races.size(), 2u);
    Replay first, second;
    std::string error;
    ASSERT_TRUE(Korvane::ReplayStore::Read(races[0], first, error)) << error;
    ASSERT_TRUE(Korvane::ReplayStore::Read(races[1], second, error)) << error;
    EXPECT_NE(first.seed, second.seed);
    for (const Replay* r : {&first, &second}) {
        EXPECT_GT(r->figures.distance, 50.0f);
        // Counted from the race's own first frame.
        EXPECT_EQ(r->figures.frames, static_cast<int64_t>(r->frames.size()));
    }
    for (const std::string& race : races) {
        const E2E::Result play = Run("--headless --replay " + race + " --report " + dir + "/play.json");
        EXPECT_EQ(play.status, 0) << race << ": " << play.out;
    }
    // The second race played alone, from a fresh process, ends as it did after the menus and the first race.
    const nlohmann::json played = Report(dir + "/play.json");
    EXPECT_EQ(played["score"].get<int64_t>(), second.figures.score);
    EXPECT_EQ(played["frames"].get<int64_t>(), second.figures.frames);
}

}  // namespace

TEST_F(ReplayRunTest, WatchedInAWindowThroughPausesSpeedsAndCamerasItPlaysOutAsRecorded) {
    const std::string dir = Data("viewer");
    const E2E::Result rec = Run("--headless --data-dir " + dir + " --report " + dir + "/rec.json --race NormalDrive Highway "
                                "--autopilot --seed 9 --seconds 12");
    ASSERT_EQ(rec.status, 0) << rec.out;
    ASSERT_EQ(Races(dir).size(), 1u);
    // Every control of the bar and every key, between and during the recorded frames.
    const std::string script = dir + "/watch.txt";
    std::ofstream(script) << "wait 0.3\nclick ReplayBar/Bar/Speed4\nwait 0.5\nclick ReplayBar/Bar/Orbit\n"
                             "click ReplayBar/Bar/PauseButton\nwait 0.5\nkey c\nwait 0.2\nkey space\n"
                             "click ReplayBar/Bar/Speed0\nwait 0.4\nkey c\nkey plus\nkey plus\nkey plus\nwait 0.3\n"
                             "key minus\nclick ReplayBar/Bar/Trackside\nclick ReplayBar/Bar/Speed4\n";
    const E2E::Result play = Run("--replay " + Races(dir)[0] + " --script " + script + " --report " + dir + "/play.json",
                                 "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0");
    for (const char* noWindow : {"could not start SDL video", "could not open the window", "could not create an OpenGL"})
        if (play.status != 0 && play.out.find(noWindow) != std::string::npos) GTEST_SKIP() << "no window here: " << play.out;
    ASSERT_EQ(play.status, 0) << play.out;
    EXPECT_EQ(Report(dir + "/play.json"), Report(dir + "/rec.json"));
}

TEST_F(ReplayRunTest, WatchedFromTheGarageInTheSameWindowItPlaysOutAsRecordedAndReturns) {
    const std::string dir = Data("garage-watch");
    ASSERT_EQ(Run("--headless --data-dir " + dir + " --race NormalDrive Highway --autopilot --seed 9 --seconds 12").status, 0);
    ASSERT_EQ(Races(dir).size(), 1u);
    // The player has the second car in the showroom now; the replay's race was driven with the first.
    std::ofstream(dir + "/settings.json") << R"({"IsTutorialDone":{"type":"int","value":1},)"
                                             R"("3e3ac86e-e9ed-42b3-8291-bab97d9546dd":{"type":"int","value":1}})";
    std::map<std::string, std::string> before;
    ReadAll(dir, before);
    const std::string row = "GarageUI/Replays/Panel/List/ReplayList/Viewport/Content/" + fs::path(Races(dir)[0]).filename().string();
    const std::string script = folder / "garage-watch.txt";
    std::ofstream(script) << "wait 6\nclick GarageUI/ReplaysButton\nwait 0.5\nclick " << row << "/WatchButton\nwait 6\n"
                             "expect ReplayBar/Bar/Tag REPLAY\nclick ReplayBar/Bar/Speed4\nwait 6\n";
    const E2E::Result watch = Run("--data-dir " + dir + " --script " + script + " --seconds 22 --report " + folder.path +
                                  "/watch.json", "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0");
    for (const char* noWindow : {"could not start SDL video", "could not open the window", "could not create an OpenGL"})
        if (watch.status != 0 && watch.out.find(noWindow) != std::string::npos) GTEST_SKIP() << "no window here: " << watch.out;
    ASSERT_EQ(watch.status, 0) << watch.out;
    EXPECT_NE(watch.out.find("Replay: played out as recorded"), std::string::npos) << watch.out;
    const nlohmann::json report = Report(folder.path + "/watch.json");
    EXPECT_EQ(report["scene"], "Menu Scene");
    EXPECT_EQ(report["scenes"].get<std::vector<std::string>>(),
              (std::vector<std::string>{"Loading", "Dummy", "Menu Scene", "Dummy", "Gameplay Scene", "Dummy", "Menu Scene"}));
    // Nothing of the watched race reached the player's profile or replays; only the save counter moves.
    std::map<std::string, std::string> after;
    ReadAll(dir, after);
    ASSERT_EQ(after.size(), before.size());
    for (auto& [path, bytes] : after) {
        if (fs::path(path).filename() == "settings.json") {
            // The garage writes its defaults; the showroom is where the player left it.
            EXPECT_EQ(nlohmann::json::parse(bytes)["3e3ac86e-e9ed-42b3-8291-bab97d9546dd"]["value"], 1);
            continue;
        }
        if (fs::path(path).filename() != "data.json") {
            EXPECT_EQ(bytes, before[path]) << path;
            continue;
        }
        nlohmann::json was = nlohmann::json::parse(before[path]), is = nlohmann::json::parse(bytes);
        was.erase("saveCount");
        is.erase("saveCount");
        EXPECT_EQ(is, was);
    }
}

