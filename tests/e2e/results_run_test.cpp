// The end of a race through the real executable: the results screen, the rewarded video paying the coins a
// second time, and on to the play menu, where a road is bought and raced on.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/profile/save_file.h"
#include "tests/e2e/e2e_support.h"
#include "tests/engine/storage/storage_test_support.h"

namespace {

// Every call to Run is given a name, and the data folder, script and report derive their paths
// from it. Profile reads the save out of the folder with the same name, so it must follow the Run
// that filled it.
class ResultsRunTest : public ::testing::Test {
protected:
    // A player past the tutorial who holds the gas from the start and crashes into the traffic, then the
    // script's `after` lines on the results screen.
    nlohmann::json Run(const std::string& name, const std::string& after, const std::string& env = "") {
        const std::string data = folder / name;
        std::filesystem::create_directories(data);
        // Written before the process starts, because the game finds the flag in its data folder at
        // launch.
        std::ofstream(data + "/settings.json") << R"({"IsTutorialDone":{"type":"int","value":1}})";
        const std::string script = folder / (name + ".txt");
        // The `after` text is glued straight onto the last newline here, so it starts a script
        // line of its own and has to bring its own line endings.
        std::ofstream(script) << "keydown Up\nwait 20\nkeyup Up\n" << after;
        const std::string report = data + "-report.json";
        const E2E::Result r = E2E::Run("--headless --data-dir " + data + " --report " + report +
                                           " --race NormalDrive Highway --seconds 200 --script " + script,
                                       env);
        // EXPECT and not ASSERT in this helper: the fatal macros need a function returning void,
        // and this one returns the report.
        EXPECT_EQ(r.status, 0) << r.out;
        std::ifstream in(report);
        nlohmann::json json;
        // With no report file the json stays null, so the is_object check below fails and prints
        // the program's output.
        if (in) in >> json;
        EXPECT_TRUE(json.is_object()) << r.out;
        return json;
    }
    Korvane::SaveState Profile(const std::string& name) {
        std::stringstream text;
        // The temporary ifstream lives until the end of the full statement, so its buffer is still
        // valid while it is copied.
        text << std::ifstream(folder / (name + "/data.json")).rdbuf();
        Korvane::SaveState state;
        std::string error;
        EXPECT_TRUE(Korvane::ParseSaveState(text.str(), state, error)) << error;
        return state;
    }
    // A balance that does not decode becomes -1, which cannot equal the positive sums the tests
    // expect.
    static int64_t Funds(const Korvane::SaveState& state) { return Korvane::DecodeFunds(state.funds).value_or(-1); }

    Engine::StorageTest::TempFolder folder;
};

TEST_F(ResultsRunTest, TheVideoOnTheResultsScreenPaysTheRaceCoinsOnceMore) {
    const nlohmann::json plain = Run("plain", "expect EndCanvas/Results/ScorePanelRow/ScorePanel/Value <sprite=1>\n");
    ASSERT_TRUE(plain.value("gameOver", false));
    // The default of -1 makes a report without this member fail the check below instead of passing
    // as a race that earned nothing.
    const int64_t once = plain.value("earnedFunds", int64_t{-1});
    ASSERT_GT(once, 0);
    // The balance before the race is worked back from the one after it: funds of 1300 with 300
    // earned give 1000, and the watched run must then end at 1600.
    const int64_t before = plain.value("funds", int64_t{0}) - once;

    // Same arguments and same driving as the plain run, so `once` holds for this race too. The
    // waits let the sponsor card appear before it is checked and finish before the coins are read.
    const nlohmann::json watched = Run("video",
                                       "click EndCanvas/Results/DoubleCoins\nwait 1\n"
                                       "expect SponsorCard/Card/Name Zephrayne\nwait 6\n"
                                       "expect EndCanvas/Results/CoinsPanelRow/CoinsPanel/Value " +
                                           std::to_string(2 * once) + " <sprite=0>\n");
    EXPECT_EQ(watched.value("earnedFunds", int64_t{0}), 2 * once);
    EXPECT_EQ(watched.value("funds", int64_t{0}), before + 2 * once);
    // The report only shows what the process held; this checks that the second payment also
    // reached the save on disk.
    EXPECT_EQ(Funds(Profile("video")), before + 2 * once);
    // The defaults differ, 0 against -1, so a record missing from both reports cannot pass as
    // equal. The video must leave the record alone.
    EXPECT_EQ(watched.value("record", 0), plain.value("record", -1));
    EXPECT_TRUE(watched["errors"].empty()) << watched["errors"];
}

TEST_F(ResultsRunTest, FromTheResultsToTheGarageAndARaceOnABoughtRoad) {
    // The road is clicked twice with a pause between. It is locked at 1500 before the first click,
    // and by the end of the script it must be both bought and raced on.
    const nlohmann::json r = Run("menu",
                                 "wait 4\nclick EndCanvas/Results/Garage\nwait 4.5\n"
                                 "click GarageUI/Showroom/Actions/Options/Race\nwait 0.5\n"
                                 "expect GarageUI/PlayMenu/Title Choose a mode\n"
                                 "click GarageUI/PlayMenu/Modes/TimeAttack\nwait 0.5\n"
                                 "expect GarageUI/PlayMenu/Roads/HighwayTwoLanes/Locked/Price/Value 1500\n"
                                 "click GarageUI/PlayMenu/Roads/HighwayTwoLanes\nwait 0.5\n"
                                 "click GarageUI/PlayMenu/Roads/HighwayTwoLanes\nwait 6\n");
    // The command line started NormalDrive on Highway, so these values can only come from the race
    // chosen in the menu.
    EXPECT_EQ(r.value("mode", ""), "TimeAttack");
    EXPECT_EQ(r.value("road", ""), "HighwayTwoLanes");
    EXPECT_EQ(r.value("terrain", ""), "farm");
    const Korvane::SaveState profile = Profile("menu");
    // Fatal, because the optional is dereferenced on the next line.
    ASSERT_TRUE(profile.RoadsUnlocked);
    EXPECT_EQ(profile.RoadsUnlocked->at(1), 1);
    EXPECT_TRUE(r["errors"].empty()) << r["errors"];
}

}  // namespace
