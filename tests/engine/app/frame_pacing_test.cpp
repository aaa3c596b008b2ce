/*
 * Runs one table of settings through ChooseFramePace and checks both results, whether vsync paces
 * the frame and how many seconds it lasts.
 */
#include "engine/app/frame_pacing.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(FramePacingTest, TheCommandLineBeatsTheDisplayWhichBeatsTheGamesRate) {
    struct Case {
        const char* name;
        int maxFps;
        bool uncapped;
        int target;
        int vSyncCount;
        bool vsync;
        double seconds;
    };
    const Case cases[] = {
        {"the game's 30", 0, false, 30, 0, false, 1.0 / 30},
        {"no rate set", 0, false, -1, 0, false, 1.0 / 60},
        {"display refresh", 0, false, -1, 1, true, 1.0 / 75},
        {"every other refresh", 0, false, 30, 2, true, 2.0 / 75},
        {"a benchmark's cap", 144, false, 30, 1, false, 1.0 / 144},
        {"uncapped", 0, true, 30, 1, false, 0.0},
    };
    for (const Case& c : cases) {
        // The refresh rate is 75 in each row, so a vSyncCount of 2 must give 2/75 s although that
        // row's target of 30 would give 1/30 s.
        const FramePace pace = ChooseFramePace(c.maxFps, c.uncapped, c.target, c.vSyncCount, 75);
        EXPECT_EQ(pace.vsync, c.vsync) << c.name;
        EXPECT_DOUBLE_EQ(pace.seconds, c.seconds) << c.name;
    }
}

}  // namespace
}  // namespace Engine
