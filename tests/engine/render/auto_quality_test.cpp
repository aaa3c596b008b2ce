/*
 * Checks how a quality level is picked from the renderer's name and thread count, lowered while
 * frames are slow, and then left alone. AutoQuality is driven in the order Begin, Watch, then
 * Observe once per frame. AutoQualitySession does the same for the whole process and writes the
 * result to Application's quality level, so its tests reset both when they end. Frame times are
 * made-up milliseconds, so the speed of the machine does not matter.
 */
#include "engine/render/auto_quality.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"

namespace Engine {
namespace {

TEST(AutoQualityTest, StartsFromTheRendererAndItsThreads) {
    struct Case {
        const char* renderer;
        int threads;
        int level;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 1, 0},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 2, 0},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 4, 1},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 8, 2},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 15, 3},
        {"softpipe", 1, 0},
        {"Software Rasterizer", 16, 3},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 1, AutoQuality::kGpuLevel},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", 2, AutoQuality::kGpuLevel},
        {"", 2, AutoQuality::kGpuLevel},
    };
    for (const Case& c : cases) {
        AutoQuality q;
        q.Begin(c.renderer, c.threads);
        EXPECT_EQ(q.level(), c.level) << c.renderer << " with " << c.threads;
        // The level alone cannot tell the two kinds apart, because a software renderer with many
        // threads may reach the GPU level too. In this table every row above 8 threads is a
        // software one; a GPU row with more threads would break this check.
        EXPECT_EQ(AutoQuality::IsSoftwareRenderer(c.renderer), c.level != AutoQuality::kGpuLevel || c.threads > 8)
            << c.renderer;
    }
    // The LLVM in a real GPU's name is its shader compiler, not a software rasteriser.
    EXPECT_FALSE(AutoQuality::IsSoftwareRenderer("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)"));
    EXPECT_EQ(AutoQuality::RasterThreads("softpipe"), 1);
}

// Feeds frames of one length until the watch ends and returns the levels it passed through.
std::vector<int> LevelsOver(AutoQuality& q, const std::vector<double>& frames) {
    // The list opens with the level before the first frame, so a single entry means that nothing
    // changed. Frames after the end of the watch are still fed in and must add nothing.
    std::vector<int> levels{q.level()};
    for (double ms : frames)
        if (q.Observe(ms)) levels.push_back(q.level());
    return levels;
}

std::vector<double> Frames(int count, double ms) { return std::vector<double>(static_cast<size_t>(count), ms); }

TEST(AutoQualityTest, StepsDownWhileFramesTakeLongerThanASixtieth) {
    // The frames one decision takes: those ignored while things settle, then the window that is
    // measured.
    const int step = AutoQuality::kSettleFrames + AutoQuality::kWindowFrames;
    struct Case {
        const char* name;
        int threads;
        std::vector<double> frames;
        std::vector<int> levels;
        bool watchingAfter;
    };
    std::vector<double> slowThenFast = Frames(step, 25.0);
    const auto fast = Frames(step * 3, 12.0);
    // One decision's worth of slow frames causes one drop. The three that follow at 12 ms must
    // neither drop the level again nor raise it.
    slowThenFast.insert(slowThenFast.end(), fast.begin(), fast.end());
    // A sixtieth of a second is 16.67 ms, so 12 ms is inside the budget and 17 ms just outside. At
    // 80 ms three decisions go from 3 to 0, which ends the watch, and the remaining frames change
    // nothing.
    const Case cases[] = {
        {"fast enough: stays", 16, Frames(step * 3, 12.0), {3}, true},
        {"just over the budget", 16, Frames(step, 17.0), {3, 2}, true},
        {"slow, then fast enough", 16, slowThenFast, {3, 2}, true},
        {"always slow: down to 0 and no further", 16, Frames(step * 6, 80.0), {3, 2, 1, 0}, false},
        {"starts at 0 and cannot go lower", 2, Frames(step * 3, 80.0), {0}, false},
        // The frames right after a start (shaders compiling) do not count.
        {"a slow first frame alone", 16, [] {
             auto f = Frames(AutoQuality::kSettleFrames + AutoQuality::kWindowFrames, 12.0);
             f[0] = 2000.0;
             return f;
         }(), {3}, true},
    };
    for (const Case& c : cases) {
        AutoQuality q;
        q.Begin("llvmpipe (LLVM 15.0.6, 256 bits)", c.threads);
        q.Watch();
        EXPECT_EQ(LevelsOver(q, c.frames), c.levels) << c.name;
        EXPECT_EQ(q.watching(), c.watchingAfter) << c.name;
    }
}

TEST(AutoQualityTest, KeepsItsLevelOnceTheWatchIsOver) {
    AutoQuality q;
    q.Begin("llvmpipe (LLVM 15.0.6, 256 bits)", 16);
    EXPECT_FALSE(q.Observe(100.0)) << "nothing is watched before a race";
    q.Watch();
    // The smallest whole number of 12 ms frames that adds up to more than the watch time. If that
    // were 1000 ms, it would be 83 + 1 = 84 frames, or 1008 ms.
    const int frames = static_cast<int>(AutoQuality::kWatchMs / 12.0) + 1;
    EXPECT_EQ(LevelsOver(q, Frames(frames, 12.0)), (std::vector<int>{3}));
    EXPECT_FALSE(q.watching());
    // A finished watch is not started again, so the slow frames below cannot lower the level in a
    // later race.
    q.Watch();
    EXPECT_FALSE(q.watching()) << "the next race keeps the level";
    EXPECT_EQ(LevelsOver(q, Frames(200, 80.0)), (std::vector<int>{3}));

    AutoQuality gpu;
    gpu.Begin("Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 8);
    gpu.Watch();
    // A hardware renderer keeps its level however slow its frames are, even after Watch.
    EXPECT_EQ(LevelsOver(gpu, Frames(200, 80.0)), (std::vector<int>{AutoQuality::kGpuLevel}));
}

TEST(AutoQualityTest, TheSessionSetsTheLevelOnlyWhileThePlayerHasChosenNone) {
    AutoQualitySession::ResetForTests();
    Application::SetQualityLevel(5);
    AutoQualitySession::RendererReady("softpipe");
    EXPECT_EQ(Application::qualityLevel(), 5) << "off: the player's level stays";

    // The renderer was reported while the session was off. Enabling must use that remembered name
    // at once, without a second RendererReady.
    AutoQualitySession::SetEnabled(true);
    EXPECT_EQ(Application::qualityLevel(), 0);
    AutoQualitySession::SetEnabled(false);
    Application::SetQualityLevel(4);
    AutoQualitySession::RendererReady("llvmpipe (LLVM 15.0.6, 256 bits)");
    // The watch is asked for while the session is off. The slow frames that follow must neither
    // change the level nor use up the watch, as the steps after enabling rely on it.
    AutoQualitySession::WatchRace();
    for (int i = 0; i < 200; ++i) AutoQualitySession::ObserveFrame(80.0);
    EXPECT_EQ(Application::qualityLevel(), 4) << "a chosen level is not stepped down";

    AutoQualitySession::SetEnabled(true);
    // The starting level depends on the threads of the machine running the test, so it is read and
    // not assumed. The expected drop is one level, or none from 0.
    const int start = Application::qualityLevel();
    for (int i = 0; i < AutoQuality::kSettleFrames + AutoQuality::kWindowFrames; ++i) AutoQualitySession::ObserveFrame(80.0);
    EXPECT_EQ(Application::qualityLevel(), start > 0 ? start - 1 : 0);
    // The session and the quality level are both global; leaving them changed would affect later
    // tests in this process.
    AutoQualitySession::ResetForTests();
    Application::SetQualityLevel(0);
}

TEST(AutoQualityTest, ARaceBuiltBeforeTheWindowOpensIsWatched) {
    AutoQualitySession::ResetForTests();
    AutoQualitySession::SetEnabled(true);
    // Asked for before any renderer is known, so the request has to be kept until RendererReady
    // supplies a level to watch.
    AutoQualitySession::WatchRace();
    AutoQualitySession::RendererReady("llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_TRUE(AutoQualitySession::Current().watching());
    const int start = Application::qualityLevel();
    for (int i = 0; i < AutoQuality::kSettleFrames + AutoQuality::kWindowFrames; ++i) AutoQualitySession::ObserveFrame(80.0);
    EXPECT_EQ(Application::qualityLevel(), start > 0 ? start - 1 : 0);
    AutoQualitySession::ResetForTests();
    Application::SetQualityLevel(0);
}

}  // namespace
}  // namespace Engine
