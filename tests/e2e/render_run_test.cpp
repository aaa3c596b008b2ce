// Runs the real executable in a window on SDL's offscreen driver (Mesa, no X server) and looks at what
// it drew. Skips where the machine cannot open a GL window.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "tests/engine/render/test_image.h"
#include "tests/engine/storage/storage_test_support.h"

namespace {

using EngineTest::Image;
using EngineTest::Rgb;

// The countdown's brand orange, #FF5A1F.
constexpr Rgb kCountdownOrange{255, 90, 31};

// Where the digit's upper half hangs, over the road ahead: above the car's roof (painted much the same
// orange) wherever the chase camera's swing puts the car.
int CountdownPixels(const Image& image) { return image.CountNear(kCountdownOrange, 24, 440, 120, 840, 275); }

class RenderRunTest : public ::testing::Test {
protected:
    struct Shot {
        Image image;
        nlohmann::json report;
        bool drawn = false;
    };

    // A windowed race of `seconds` game seconds on `road`, screenshot at the end, by a player past the tutorial.
    Shot Race(const std::string& road, double seconds, const std::string& extra = "") {
        const std::string name = road + "-" + std::to_string(static_cast<int>(seconds * 10));
        const auto data = folder / name;
        std::filesystem::create_directories(data);
        std::ofstream(data + "/settings.json") << R"({"IsTutorialDone":{"type":"int","value":1}})";
        const std::string png = folder / (name + ".png"), report = folder / (name + ".json");
        // Mesa keeps a few allocations of its own until exit; leak checks of a windowed run would only find those.
        const std::string command = "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" SDL_VIDEODRIVER=offscreen " +
                                    std::string(KORVANE_EXE) + " --data-dir " + data +
                                    " --race NormalDrive " + road + " --autopilot --seconds " + std::to_string(seconds) +
                                    " --screenshot " + png + " --report " + report + " " + extra + " > " + folder.path +
                                    "/out.txt 2>&1";
        Shot shot;
        const int status = std::system(command.c_str());
        const std::string out = Engine::StorageTest::ReadOrEmpty(folder / "out.txt");
        if (status != 0 && out.find("could not") != std::string::npos) return shot;
        EXPECT_EQ(status, 0) << command << "\n" << out;
        std::ifstream in(report);
        if (in) in >> shot.report;
        shot.drawn = shot.image.Load(png);
        EXPECT_TRUE(shot.drawn) << png << "\n" << out;
        return shot;
    }

    // A race on Highway with `key` pressed after a second, and one on HighwayTwoLanes without it, both shot
    // at `seconds`; `drawn` is false in the first when the machine has no GL window.
    std::pair<Shot, Shot> WithAndWithoutKey(const std::string& key, double seconds) {
        const std::string script = folder / (key + ".txt");
        std::ofstream(script) << "wait 1\nkey " << key << "\n";
        Shot with = Race("Highway", seconds, "--script " + script);
        if (!with.drawn) return {};
        return {std::move(with), Race("HighwayTwoLanes", seconds)};
    }

    Engine::StorageTest::TempFolder folder;
};

TEST_F(RenderRunTest, EverySceneryDrawsAFrameWithTheCountdownAtOneAndAHalfSeconds) {
    std::map<std::string, double> brightness;
    for (const char* road : {"Highway", "HighwayTwoLanes", "SingleLaneTwoLanes", "HighwayNight"}) {
        Shot shot = Race(road, 1.5);
        if (!shot.drawn) GTEST_SKIP() << "no GL window on this machine";
        const Image& image = shot.image;
        ASSERT_EQ(image.width(), 1280) << road;
        ASSERT_EQ(image.height(), 720) << road;
        EXPECT_GT(image.DistinctColours(), 1000) << road << ": a blank or flat frame";
        EXPECT_TRUE(shot.report["errors"].empty()) << road << ": " << shot.report["errors"].dump();
        // A slow machine may not get past the warm-up frames in 1.5 s, so only the keys are sure.
        for (const char* key : {"frameMs", "updateMs", "physicsMs", "renderMs", "submitMs", "presentMs", "fps", "drawCalls", "triangles"})
            EXPECT_TRUE(shot.report.contains(key)) << road << ": " << key;
        EXPECT_GT(CountdownPixels(image), 800) << road << ": no countdown digit";
        brightness[road] = image.MeanGrey(0, 0, image.width(), image.height());
    }
    EXPECT_GT(brightness["SingleLaneTwoLanes"], brightness["HighwayNight"] + 30.0) << "the day city against the night one";
}

TEST_F(RenderRunTest, TheFarmRoadHasWaterBesideIt) {
    // The river's blue as the sun lights it, left of the road just under the horizon.
    constexpr Rgb kRiver{76, 132, 156};
    auto waterPixels = [](const Image& image) { return image.CountNear(kRiver, 28, 0, 285, 640, 330); };
    Shot farm = Race("HighwayTwoLanes", 8.0);
    if (!farm.drawn) GTEST_SKIP() << "no GL window on this machine";
    Shot desert = Race("Highway", 8.0);
    ASSERT_TRUE(desert.drawn);
    EXPECT_GT(waterPixels(farm.image), 1500) << "no river beside the farm road";
    EXPECT_LT(waterPixels(desert.image), 300) << "the desert matches the river's colour; the check sees nothing";
}

// The picture is taken once the countdown has come and gone, however long a slow machine's frames make it.
TEST_F(RenderRunTest, TheCountdownIsGoneOnceTheRaceRuns) {
    const std::string script = folder / "race-on.txt", png = folder / "race-on.png";
    std::ofstream(script) << "until Countdown\nuntil !Countdown\nwaitgame 0.5\nscreenshot " << png << "\n";
    Shot end = Race("Highway", 9.0, "--script " + script);
    if (!end.drawn) GTEST_SKIP() << "no GL window on this machine";
    Image shot;
    ASSERT_TRUE(shot.Load(png)) << "the countdown never ended";
    EXPECT_LT(CountdownPixels(shot), 50);
}

// F3 shows the developer overlay: a dark panel of figures in the top-left corner, which is sky without it
// right of the pause button.
TEST_F(RenderRunTest, F3ShowsTheFrameFiguresInTheCorner) {
    const auto [with, without] = WithAndWithoutKey("f3", 2.5);
    if (!with.drawn) GTEST_SKIP() << "no GL window on this machine";
    const Rgb panel{0x10, 0x13, 0x1A};
    EXPECT_GT(with.image.CountNear(panel, 40, 110, 12, 300, 60), 1500) << "the overlay's panel";
    EXPECT_LT(without.image.CountNear(panel, 40, 110, 12, 300, 60), 100) << "sky where the panel would be";
}

// F1 opens the developer panel over the sky in the top-left corner, which the --screenshot at the end
// shows (the panel is drawn after the game's frame).
TEST_F(RenderRunTest, F1OpensTheDeveloperPanel) {
    const auto [with, without] = WithAndWithoutKey("f1", 3.0);
    if (!with.drawn) GTEST_SKIP() << "no GL window on this machine";
    // The panel's near-black window background, where the sky is bright without it.
    const Rgb background{15, 15, 15};
    EXPECT_GT(with.image.CountNear(background, 24, 200, 140, 440, 260), 5000) << "the developer panel";
    EXPECT_LT(without.image.CountNear(background, 24, 200, 140, 440, 260), 100) << "sky where the panel would be";
}

}  // namespace
