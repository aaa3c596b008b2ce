// The executable from launch: the start scene, the sign-in choices, the scenes in the report, and the
// pause screen driven by a script as a player would.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/e2e/e2e_support.h"
#include "tests/engine/render/test_image.h"
#include "tests/engine/storage/storage_test_support.h"

namespace {

using Strings = std::vector<std::string>;

TEST(StartRunTest, NoArgumentsStartAtTheStartSceneAndGoOnToTheGarage) {
    // No --race here, and a new data folder, so nothing saved earlier can change the path through
    // the scenes.
    const nlohmann::json r = E2E::RunAndReadReport("--seconds 8", E2E::TempDir());
    EXPECT_EQ(r["scene"], "Menu Scene");
    // The list is compared whole, so an extra scene or a changed order fails as well.
    EXPECT_EQ(r["scenes"].get<Strings>(), (Strings{"Loading", "Dummy", "Menu Scene"}));
    EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();
}

// Two runs bracket the limit: at 9.5 seconds the game must still be loading, and at 15 it must
// have moved on, with five seconds to spare for the scenes in between.
TEST(StartRunTest, AServiceThatNeverAnswersHoldsTheStartTenSecondsOnly) {
    const nlohmann::json held = E2E::RunAndReadReport("--sign-in NeverAnswers --seconds 9.5", E2E::TempDir());
    EXPECT_EQ(held["scene"], "Loading");
    const nlohmann::json on = E2E::RunAndReadReport("--sign-in NeverAnswers --seconds 15", E2E::TempDir());
    EXPECT_EQ(on["scene"], "Menu Scene");
}

TEST(StartRunTest, AnUnknownSignInStatusIsABadArgument) {
    // Plain Run is used since the program should stop at its arguments, leaving only the exit
    // status and the output to check.
    const E2E::Result r = E2E::Run("--headless --sign-in Maybe --seconds 1");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("--sign-in: unknown status 'Maybe'"), std::string::npos) << r.out;
}

TEST(StartRunTest, AScriptPausesResumesAndReplaysTheRace) {
    const std::string data = E2E::TempDir();
    const std::string script = data + "-pause.txt";
    // The waits add up to 7 + 0.5 + 1 + 0.5 + 2 = 11 seconds, inside the 12 given to the run.
    // Lengthen --seconds along with the script, or its last steps will not be reached.
    std::ofstream(script) << "wait 7\nkey Escape\nwait 0.5\n"
                             "expect PauseScreen/Panel/Title Paused\n"
                             "click PauseScreen/Panel/Resume\nwait 1\n"
                             "key Escape\nwait 0.5\nclick PauseScreen/Panel/Replay\nwait 2\n";
    // Marks the tutorial as done, so that its panels do not stop the race before Escape is
    // pressed.
    std::ofstream(data + "/settings.json") << R"({"IsTutorialDone":{"type":"int","value":1}})";
    const nlohmann::json r = E2E::RunAndReadReport("--race FreeRoaming Highway --autopilot --seconds 12 --script " + script, data);
    EXPECT_EQ(r["scene"], "Gameplay Scene");
    // Each Escape adds a Pause Scene, resuming adds nothing, and Replay loads the Gameplay Scene
    // again. That gives two pauses in a row and one more race at the end.
    EXPECT_EQ(r["scenes"].get<Strings>(),
              (Strings{"Dummy", "Gameplay Scene", "Pause Scene", "Pause Scene", "Gameplay Scene"}));
    EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();
}

// --seconds ends a run left on the pause screen: the frozen race's clock stands still, the run's does not.
TEST(StartRunTest, ARunLeftPausedEndsAtItsSeconds) {
    const std::string data = E2E::TempDir();
    const std::string script = data + "-left-paused.txt";
    std::ofstream(script) << "wait 6\nkey Escape\n";
    std::ofstream(data + "/settings.json") << R"({"IsTutorialDone":{"type":"int","value":1}})";
    const nlohmann::json r = E2E::RunAndReadReport("--race FreeRoaming Highway --autopilot --seconds 10 --script " + script, data);
    // The pause screen is listed in `scenes`, yet `scene` still names the race beneath it.
    EXPECT_EQ(r["scene"], "Gameplay Scene");
    EXPECT_EQ(r["scenes"].get<Strings>().back(), "Pause Scene");
    // Escape comes at 6 of the 10 seconds, so a clock that stops stays near 6, while one that ran
    // on would reach 10. The default of 99 fails a report without the member.
    EXPECT_LT(r.value("gameSeconds", 99.0), 7.0) << "the race stood still from the pause on";
}

// In a window the start scene draws its picture with no camera in the scene.
TEST(StartRunTest, TheStartSceneIsDrawn) {
    Engine::StorageTest::TempFolder folder;
    const std::string png = folder / "start.png";
    // Built by hand because this run needs a window, which --screenshot requires. SDL's offscreen
    // driver supplies one without a display. Leak detection is switched off by appending to the
    // existing sanitizer options, which keeps the others in force.
    const std::string command = "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" SDL_VIDEODRIVER=offscreen " + std::string(KORVANE_EXE) +
                                " --data-dir " + (folder / "data") + " --seconds 0.6 --screenshot " + png + " > " + folder.path +
                                "/out.txt 2>&1";
    const int status = std::system(command.c_str());
    const std::string out = Engine::StorageTest::ReadOrEmpty(folder / "out.txt");
    // Skips only when the run failed and its output says something could not be done. Any other
    // failure goes on to the assertion below.
    if (status != 0 && out.find("could not") != std::string::npos) GTEST_SKIP() << "no GL window on this machine";
    ASSERT_EQ(status, 0) << out;
    EngineTest::Image image;
    ASSERT_TRUE(image.Load(png));
    // A frame cleared to one colour would count 1, so the threshold asks for a real picture.
    EXPECT_GT(image.DistinctColours(), 1000) << "a blank frame";
}

}  // namespace
