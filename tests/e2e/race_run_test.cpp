// Runs the real executable headless through the runner's race path and reads what it reports.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/e2e/e2e_support.h"
#include "tests/engine/storage/storage_test_support.h"

namespace {

struct TraceRow {
    double t = 0;
    std::string state;
    float z = 0, x = 0, speedKmh = 0;
    int gear = 0;
    float revs = 0, accel = 0, brake = 0, steer = 0, heading = 0;
    double score = 0;
};

class RaceRunTest : public ::testing::Test {
protected:
    // Runs korvane-drive headless with a fresh data folder of that name, of a player past the first-race
    // tutorial (or on the profile an earlier run left there); returns the report.
    nlohmann::json Run(const std::string& args, const std::string& data = "data", bool freshProfile = true) {
        std::filesystem::create_directories(folder / data);
        if (freshProfile)
            std::ofstream(folder / data + "/settings.json") << R"({"IsTutorialDone":{"type":"int","value":1}})";
        return E2E::RunAndReadReport(args, folder / data);
    }

    // Headings next to zero come out as subnormal numbers, which std::stof refuses.
    static float Float(const std::string& cell) { return std::strtof(cell.c_str(), nullptr); }

    std::vector<TraceRow> ReadTrace(const std::string& path) {
        std::vector<TraceRow> rows;
        std::ifstream in(path);
        std::string line;
        std::getline(in, line);
        EXPECT_EQ(line, "t,state,z,x,speedKmh,gear,revs,accel,brake,steer,heading,score");
        while (std::getline(in, line)) {
            std::stringstream ss(line);
            std::string cell;
            std::vector<std::string> cells;
            while (std::getline(ss, cell, ',')) cells.push_back(cell);
            if (cells.size() != 12) {
                ADD_FAILURE() << "bad trace row: " << line;
                continue;
            }
            TraceRow r;
            r.t = std::stod(cells[0]);
            r.state = cells[1];
            r.z = Float(cells[2]);
            r.x = Float(cells[3]);
            r.speedKmh = Float(cells[4]);
            r.gear = std::stoi(cells[5]);
            r.revs = Float(cells[6]);
            r.accel = Float(cells[7]);
            r.brake = Float(cells[8]);
            r.steer = Float(cells[9]);
            r.heading = Float(cells[10]);
            r.score = std::stod(cells[11]);
            rows.push_back(r);
        }
        return rows;
    }

    static float CarFigure(const std::string& carId, const char* key) {
        std::ifstream in(std::string(KORVANE_ASSETS_DIR) + "/cars.json");
        nlohmann::json cars;
        in >> cars;
        for (const auto& car : cars["cars"])
            if (car["id"] == carId) return car[key].get<float>();
        ADD_FAILURE() << "no car " << carId << " in cars.json";
        return 0.0f;
    }
    static float BaseTopSpeed(const std::string& carId) { return CarFigure(carId, "topSpeed"); }

    // A script that holds the gas from the first frame on and never steers.
    std::string GasScript() {
        const std::string script = folder / "gas.txt";
        std::ofstream(script) << "keydown Up\nwait 600\n";
        return script;
    }

    Engine::StorageTest::TempFolder folder;
};

// The car reports its z every racing step before the physics moves it, so step i scores the distance from
// the row two before to the row before at its own speed: d x v / 1000 in single precision. Trick points come
// on top in whole awards of at least 100; the sum of those is returned.
double TrickPointsBesideTheDistanceScore(const std::vector<TraceRow>& rows) {
    double tricks = 0.0;
    float reported = 0.0f;
    for (size_t i = 1; i < rows.size(); ++i) {
        double distance = 0.0;
        if (rows[i].state == "Racing") {
            const float z = rows[i - 1].z;
            distance = static_cast<double>((z - reported) * rows[i].speedKmh / 1000.0f * 1.0f);
            reported = z;
        }
        const double rest = rows[i].score - rows[i - 1].score - distance;
        if (std::fabs(rest) > 1e-6 * std::max(1.0, rows[i].score)) {
            EXPECT_GE(rest, 100.0) << "the score moved by neither distance nor a trick at t=" << rows[i].t;
            tricks += rest;
        }
    }
    return tricks;
}

// Free roaming, so a crash respawns the car and the race runs its whole length.
TEST_F(RaceRunTest, OverALongRaceTheAutopilotKeepsItsWholeBodyOnTheLanes) {
    struct Case {
        const char* road;
        int lanes;  // the most lanes the road carries the player's way
    };
    for (const Case c : {Case{"Highway", 3}, Case{"HighwayTwoLanes", 2}, Case{"SingleLaneTwoLanes", 2}, Case{"HighwayNight", 3}}) {
        const std::string trace = folder / (std::string(c.road) + ".csv");
        nlohmann::json r =
            Run("--seed 5 --race FreeRoaming " + std::string(c.road) + " --autopilot --seconds 300 --trace " + trace, c.road);
        ASSERT_TRUE(r.is_object());
        const float halfWidth = 0.5f * CarFigure(r["car"].get<std::string>(), "bodyWidth");
        const float outerEdge = static_cast<float>(c.lanes) * 3.6f;
        int racing = 0, off = 0;
        float lowest = 1e9f, highest = -1e9f;
        for (const TraceRow& row : ReadTrace(trace)) {
            if (row.state != "Racing") continue;
            ++racing;
            lowest = std::min(lowest, row.x);
            highest = std::max(highest, row.x);
            if (row.x <= 0.0f || row.x + halfWidth > outerEdge) ++off;
        }
        EXPECT_GT(racing, 50 * 250) << c.road;
        EXPECT_EQ(off, 0) << c.road << ": x from " << lowest << " to " << highest << ", the lanes end at " << outerEdge;
    }
}

TEST_F(RaceRunTest, AutopilotNormalDriveScoresItsDistanceWithAPerfectStart) {
    const std::string trace = folder / "trace.csv";
    nlohmann::json r = Run("--race NormalDrive Highway --autopilot --seconds 120 --trace " + trace);
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["mode"], "NormalDrive");
    EXPECT_EQ(r["road"], "Highway");
    EXPECT_EQ(r["perfectStart"], true);
    EXPECT_EQ(r["gameOver"], false);
    EXPECT_EQ(r["earnedFunds"], 0);
    EXPECT_EQ(r["crashes"], 0);
    EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();
    const float top = BaseTopSpeed(r["car"].get<std::string>());
    EXPECT_GT(r["maxSpeedKmh"].get<float>(), 0.5f * top);
    // Held at the top speed, the speed reads it give or take float rounding of m/s and km/h.
    EXPECT_LE(r["maxSpeedKmh"].get<float>(), top * (1.0f + 1e-5f));
    EXPECT_TRUE(r["zeroTo100Seconds"].is_number());

    std::vector<TraceRow> rows = ReadTrace(trace);
    ASSERT_FALSE(rows.empty());
    // The speed points (no road bonus on the highway) and the perfect shifts are all tricks there are, but
    // for the close calls.
    const double tricks = TrickPointsBesideTheDistanceScore(rows);
    // Speed points are counted in Update: one that falls in the last frame lands after its last physics step,
    // in the report but not in the trace.
    const double late = std::trunc(r["score"].get<double>()) - std::trunc(rows.back().score);
    if (late != 0.0) {
        EXPECT_EQ(std::fmod(late - 600.0, 180.0), 0.0) << "only a speed-points tick may come after the last step";
    }
    const double known = r["speedPoints"].get<double>() - late + 200.0 * r["perfectShifts"].get<double>();
    if (r["closeCalls"] == 0)
        EXPECT_NEAR(tricks, known, 1e-6 * rows.back().score);
    else
        EXPECT_GT(tricks, known);
    EXPECT_NEAR(r["distanceKm"].get<double>(), rows.back().z * 0.01 / 15.0, 0.01);
    // It drives for tricks across its own carriageway and onto the shoulder, never onto the oncoming one.
    for (const TraceRow& row : rows) EXPECT_GT(row.x, 0.0f) << "crossed the centre line at t=" << row.t;
}

TEST_F(RaceRunTest, FreeRoamingScoresNothing) {
    nlohmann::json r = Run("--race FreeRoaming Highway --autopilot --seconds 30");
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["mode"], "FreeRoaming");
    EXPECT_EQ(r["score"], 0);
    EXPECT_EQ(r["earnedFunds"], 0);
    EXPECT_GT(r["distanceKm"].get<double>(), 0.0);
}

TEST_F(RaceRunTest, WithoutInputTheRaceStartsAtFourSecondsAndTheCarOnlyCoasts) {
    const std::string trace = folder / "trace.csv";
    nlohmann::json r = Run("--race NormalDrive Highway --seconds 12 --trace " + trace);
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["perfectStart"], false);
    EXPECT_EQ(r["gameOver"], false);
    std::vector<TraceRow> rows = ReadTrace(trace);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().state, "Cinematic");
    double racingFrom = -1.0;
    for (const TraceRow& row : rows) {
        EXPECT_EQ(row.accel, 0.0f) << row.t;
        if (racingFrom < 0 && row.state == "Racing") racingFrom = row.t;
        if (racingFrom >= 0) {
            EXPECT_EQ(row.state, "Racing") << row.t;
        }
    }
    EXPECT_NEAR(racingFrom, 4.0, 0.05);
    // After the one-second start boost at throttle 0.3 nothing drives the car: it never gains speed again.
    float previous = 1e9f;
    for (const TraceRow& row : rows) {
        if (row.t < racingFrom + 1.1) continue;
        EXPECT_LE(row.speedKmh, previous) << row.t;
        previous = row.speedKmh;
    }
}

TEST_F(RaceRunTest, ARecordSetInOneRunIsReadBackByTheNextProcess) {
    // Straight into the traffic with the gas held: a crash ends the normal drive with a score.
    nlohmann::json first = Run("--race NormalDrive Highway --script " + GasScript() + " --seconds 120", "record");
    ASSERT_TRUE(first.is_object());
    ASSERT_EQ(first["gameOver"], true);
    ASSERT_GT(first["score"].get<int64_t>(), 0);
    EXPECT_EQ(first["record"], first["score"]);

    nlohmann::json second = Run("--race NormalDrive Highway --seconds 1", "record", false);
    ASSERT_TRUE(second.is_object());
    EXPECT_EQ(second["record"], first["score"]);
    EXPECT_EQ(second["funds"], first["funds"]);
}

// Speed one second after the start, read from the trace of the same perfect start at three frame rates.
TEST_F(RaceRunTest, TheStartBoostGivesTheSameSpeedAtEveryFrameRate) {
    std::vector<float> speeds;
    size_t expected = 0;
    for (int fps : {20, 30, 60}) {
        const std::string name = "fps" + std::to_string(fps);
        const std::string trace = folder / (name + ".csv");
        nlohmann::json r = Run("--fps " + std::to_string(fps) + " --race NormalDrive Highway --autopilot --seconds 7 --trace " +
                                   trace,
                               name);
        ASSERT_TRUE(r.is_object());
        ASSERT_EQ(r["perfectStart"], true) << fps;
        std::vector<TraceRow> rows = ReadTrace(trace);
        double start = -1.0;
        for (const TraceRow& row : rows) {
            if (start < 0 && row.state == "Racing") start = row.t;
            if (start >= 0 && row.t >= start + 1.0 - 1e-6) {
                speeds.push_back(row.speedKmh);
                break;
            }
        }
        ASSERT_EQ(speeds.size(), ++expected) << "no row a second after the start at " << fps << " fps";
    }
    ASSERT_EQ(speeds.size(), 3u);
    EXPECT_NEAR(speeds[0], 32.0f, 3.0f);
    EXPECT_NEAR(speeds[1], speeds[0], 1.0f);
    EXPECT_NEAR(speeds[2], speeds[0], 1.0f);
}

// With the gas held into the traffic the car is wrecked, waits, comes back blinking and drives on: the trace
// shows each phase, and neither the wreck nor the blink gains speed from the held pedal. Time attack has the
// traffic of a scored race and respawns after a crash.
TEST_F(RaceRunTest, AWreckAndTheRespawnBlinkRollWithoutThrottle) {
    const std::string trace = folder / "wreck.csv";
    nlohmann::json r = Run("--race TimeAttack Highway --script " + GasScript() + " --seconds 120 --trace " + trace);
    ASSERT_TRUE(r.is_object());
    std::vector<TraceRow> rows = ReadTrace(trace);
    ASSERT_FALSE(rows.empty());

    int wrecks = 0;
    double blinkUntil = -1.0;
    for (size_t i = 1; i < rows.size(); ++i) {
        const TraceRow& row = rows[i];
        const TraceRow& before = rows[i - 1];
        ASSERT_TRUE(row.state == "Cinematic" || row.state == "Racing" || row.state == "Crashed") << row.state;
        if (row.state == "Crashed" && before.state != "Crashed") ++wrecks;
        if (row.state == "Racing" && before.state == "Crashed") blinkUntil = row.t + 1.8 - 0.03;
        const bool rolling = row.state == "Crashed" && before.state == "Crashed";
        const bool blinking = row.state == "Racing" && before.state == "Racing" && row.t <= blinkUntil;
        if (rolling || blinking) {
            EXPECT_LE(row.speedKmh, before.speedKmh + 1e-3f) << row.state << " at t=" << row.t;
        }
    }
    ASSERT_GE(wrecks, 1) << "the held gas should have found the traffic";
    EXPECT_EQ(r["crashes"], wrecks);
    const bool endsWrecked = rows.back().state == "Crashed";
    EXPECT_EQ(r["respawns"].get<int>(), wrecks - (endsWrecked ? 1 : 0)) << "one respawn per wreck";
}

// The figure counts from the car's first motion at the start, not from the gas pressed in the countdown.
TEST_F(RaceRunTest, ZeroToHundredCountsFromTheStartNotFromTheRevving) {
    const std::string trace = folder / "launch.csv";
    nlohmann::json r = Run("--race NormalDrive Highway --script " + GasScript() + " --seconds 14 --trace " + trace);
    ASSERT_TRUE(r.is_object());
    ASSERT_TRUE(r["zeroTo100Seconds"].is_number());
    std::vector<TraceRow> rows = ReadTrace(trace);
    double moving = -1.0, hundred = -1.0;
    for (const TraceRow& row : rows) {
        if (moving < 0 && row.state == "Racing" && row.speedKmh > 0.0f) moving = row.t - 0.02;
        if (hundred < 0 && row.speedKmh > 27.77f * 3.6f) hundred = row.t;
    }
    ASSERT_GE(moving, 3.9);
    ASSERT_GT(hundred, moving);
    EXPECT_NEAR(r["zeroTo100Seconds"].get<double>(), hundred - moving, 0.021);
}

TEST_F(RaceRunTest, TheSameSeededRunGivesTheSameReport) {
    nlohmann::json first = Run("--seed 42 --race NormalDrive HighwayNight --autopilot --seconds 40", "first");
    nlohmann::json second = Run("--seed 42 --race NormalDrive HighwayNight --autopilot --seconds 40", "second");
    ASSERT_TRUE(first.is_object());
    EXPECT_EQ(first.dump(2), second.dump(2));
}

}  // namespace

// A whole race driven only through the on-screen controls, as a script's finger presses them: the gas held,
// the turn buttons (or, with tilt, the keys leaning the emulated phone), and the gear buttons.
TEST_F(RaceRunTest, AScriptDrivesARaceThroughTheOnScreenControls) {
    struct Case {
        const char* name;
        int steering;
        const char* steerRight;
        const char* steerLeft;
        const char* gearUp;
    };
    const Case cases[] = {
        {"buttons", 0, "hold UI/Controls/Steering/Right 0.4\n", "hold UI/Controls/Steering/Left 0.4\n",
         "click UI/Controls/GearButtons/GearUp\n"},
        {"tilt", 1, "keydown Right\nwait 0.4\nkeyup Right\n", "keydown Left\nwait 0.4\nkeyup Left\n",
         "click UI/Controls/GearLever/GearUp\n"},
    };
    for (const Case& c : cases) {
        const std::string data = std::string("controls-") + c.name;
        std::filesystem::create_directories(folder / data);
        std::ofstream(folder / data + "/settings.json") << R"({"IsTutorialDone":{"type":"int","value":1}})";
        std::ofstream(folder / data + "/data.json") << R"({"steering":)" << c.steering << R"(,"autoGears":false})";
        const std::string script = folder / (data + ".txt");
        std::ofstream(script) << "wait 1\nhold UI/Controls/Gas 40\nwait 5\n"
                              << c.gearUp << "wait 0.1\n"
                              << c.steerRight << "wait 2\n"
                              << c.steerLeft << "wait 2\n"
                              << c.gearUp << "wait 5\nhold UI/Controls/Brake 3\n";
        const std::string trace = folder / (data + ".csv");
        nlohmann::json r = Run("--race FreeRoaming Highway --script " + script + " --seconds 25 --trace " + trace, data, false);
        EXPECT_TRUE(r["errors"].empty()) << c.name << ": " << r["errors"];
        EXPECT_GT(r["maxSpeedKmh"].get<float>(), 60.0f) << c.name;
        const std::vector<TraceRow> rows = ReadTrace(trace);
        ASSERT_FALSE(rows.empty()) << c.name;
        float right = 0, left = 0, brake = 0;
        int gear = 0;
        bool gas = false;
        for (const TraceRow& row : rows) {
            right = std::max(right, row.steer);
            left = std::min(left, row.steer);
            brake = std::max(brake, row.brake);
            gear = std::max(gear, row.gear);
            gas = gas || row.accel > 0.0f;
        }
        EXPECT_TRUE(gas) << c.name;
        EXPECT_GT(right, 0.0f) << c.name;
        EXPECT_LT(left, 0.0f) << c.name;
        EXPECT_GT(brake, 0.0f) << c.name;
        EXPECT_EQ(gear, 2) << c.name << ": two clicks of the gear-up button";
    }
}
