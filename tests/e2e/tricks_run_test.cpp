// Runs the real executable headless through races with traffic and reads the trick members of the report.
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/e2e/e2e_support.h"
#include "tests/engine/storage/storage_test_support.h"

namespace {

// Runs given the same data name within a test share a folder, so what one run saves is there for
// the next. Different names keep runs apart.
class TricksRunTest : public ::testing::Test {
protected:
    // Runs korvane-drive headless with the data folder of that name; returns the report.
    nlohmann::json Run(const std::string& args, const std::string& data) { return E2E::RunAndReadReport(args, folder / data); }

    // A player past the first-race tutorial: one short race through it first.
    void FinishTutorial(const std::string& data) {
        // One second is enough for the tutorial to be shown and remembered. The folder must be
        // new, or the check below fails; that ASSERT leaves only this helper, and the calling test
        // carries on.
        nlohmann::json first = Run("--race FreeRoaming Highway --autopilot --seconds 1", data);
        ASSERT_EQ(first["tutorialShown"], true);
    }

    Engine::StorageTest::TempFolder folder;
};

TEST_F(TricksRunTest, OnTheHighwayTheAutopilotScoresCloseCallsAndSpeedPoints) {
    // A fixed seed keeps the traffic the same from run to run, so the counts below do not depend
    // on luck.
    nlohmann::json r = Run("--seed 11 --race NormalDrive Highway --autopilot --seconds 180", "highway");
    ASSERT_TRUE(r.is_object());
    // Indexing a non-const json with a missing key adds a null, so an absent member fails the type
    // check under its own name.
    for (const char* key : {"closeCalls", "doubleCloseCalls", "closePasses", "perfectShifts", "speedPoints", "comboBest",
                            "trafficPlaced", "trafficPeak", "segmentsRecycled", "tilesRecycled", "blocksMoved"})
        EXPECT_TRUE(r[key].is_number_integer()) << key;
    EXPECT_TRUE(r["timeLeft"].is_number()) << r.dump();
    EXPECT_TRUE(r["tutorialShown"].is_boolean());
    EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();

    EXPECT_GT(r["closeCalls"].get<int>(), 0) << r.dump();
    EXPECT_GT(r["speedPoints"].get<int64_t>(), 0) << r.dump();
    EXPECT_GE(r["comboBest"].get<int>(), 1);
    // A double close call is counted among the close calls too, so it can equal their number but
    // not exceed it.
    EXPECT_LE(r["doubleCloseCalls"].get<int>(), r["closeCalls"].get<int>());
    // Close passes belong to the single-lane road; the clock to time attack.
    EXPECT_EQ(r["closePasses"], 0);
    // A mode without a clock reports 0, not a missing member.
    EXPECT_EQ(r["timeLeft"], 0.0);
    EXPECT_GT(r["trafficPlaced"].get<int>(), 0);
}

TEST_F(TricksRunTest, OnTheSingleLaneRoadTheAutopilotScoresClosePasses) {
    // Close passes need this road: the Highway run above expects exactly 0 of them.
    nlohmann::json r = Run("--seed 7 --race NormalDrive SingleLaneTwoLanes --autopilot --seconds 180", "single-lane");
    ASSERT_TRUE(r.is_object());
    EXPECT_GT(r["closePasses"].get<int>(), 0) << r.dump();
    EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();
}

TEST_F(TricksRunTest, ATimeAttackEndsByItselfAHundredSecondsAfterTheCountdown) {
    // Must use the same folder name as the race below, otherwise that race would open with the
    // tutorial.
    FinishTutorial("time-attack");
    // There is no --seconds, so the run ends only if the race itself does.
    nlohmann::json r = Run("--seed 7 --race TimeAttack Highway --autopilot", "time-attack");
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["gameOver"], true);
    EXPECT_EQ(r["tutorialShown"], false);
    // A hundred seconds of racing inside a window of 104 to 106 leaves 4 to 6 seconds for the
    // countdown and the ending.
    EXPECT_GE(r["gameSeconds"].get<double>(), 104.0);
    EXPECT_LE(r["gameSeconds"].get<double>(), 106.0);
    // Zero is also what modes without a clock report, so it is gameOver above that shows the time
    // ran out.
    EXPECT_EQ(r["timeLeft"], 0.0);
    EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();
}

TEST_F(TricksRunTest, AFirstRunShowsTheTutorialAndStillFinishes) {
    // No FinishTutorial here: the folder is empty on purpose, so the panels come up during the
    // race.
    nlohmann::json first = Run("--race NormalDrive Highway --autopilot --seconds 30", "first");
    ASSERT_TRUE(first.is_object());
    EXPECT_EQ(first["tutorialShown"], true);
    // The game time ran on past the frozen panels to the end asked for.
    EXPECT_EQ(first["gameSeconds"], 30.0);
    EXPECT_EQ(first["perfectStart"], true);
    EXPECT_TRUE(first["errors"].empty()) << first["errors"].dump();

    // Same folder again: the first run must have saved that the tutorial was seen.
    nlohmann::json second = Run("--race NormalDrive Highway --autopilot --seconds 5", "first");
    EXPECT_EQ(second["tutorialShown"], false);
}

TEST_F(TricksRunTest, AScriptClicksThroughTheTutorialPanels) {
    const std::string script = folder / "tutorial.txt";
    // Each panel opens after the one before it is closed, hence the short waits between a click
    // and the next step. An expect line gives a panel's path and the text it should show.
    std::ofstream(script) << "wait 0.5\n"
                             "expect UI/Tutorial/GasPanel/Text gas\n"
                             "click UI/Tutorial/GasPanel/OkButton\n"
                             "wait 0.2\n"
                             "expect UI/Tutorial/PerfectStartPanel/Title Perfect start\n"
                             "click UI/Tutorial/PerfectStartPanel/OkButton\n"
                             "wait 0.2\n"
                             "click UI/Tutorial/PerfectGearUpPanel/OkButton\n";
    nlohmann::json r = Run("--race NormalDrive Highway --script " + script + " --seconds 6", "scripted");
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["tutorialShown"], true);
    // The game time reaches the full 6 seconds although panels were open at the start.
    EXPECT_EQ(r["gameSeconds"], 6.0);
    EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();
}

}  // namespace
