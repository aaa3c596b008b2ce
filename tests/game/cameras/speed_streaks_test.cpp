// Speed lines: off at town speeds, at the edges of the view at speed, fed by the car the camera follows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/speed_lines.h"
#include "engine/render/window.h"
#include "game/cameras/speed_streaks.h"
#include "tests/engine/render/offscreen_window.h"
#include "tests/engine/core/core_test_support.h"
#include "tests/engine/render/test_image.h"
#include "tests/game/cameras/camera_test_support.h"


namespace Korvane {
namespace {

TEST(SpeedStreaksAmount, GrowsFromTheStartSpeedToTheFullSpeed) {
    SpeedStreaks streaks;
    struct Case {
        float kmh;
        float amount;
    };
    // The cases fit a straight ramp from 100 to 220 km/h, flat on both sides: 160 gives (160 -
    // 100) / (220 - 100) = 0.5, and 400 stays at 1.
    for (const Case c : {Case{0, 0}, Case{40, 0}, Case{100, 0}, Case{160, 0.5f}, Case{220, 1}, Case{400, 1}})
        EXPECT_NEAR(streaks.AmountAt(c.kmh), c.amount, 1e-5f) << c.kmh;
}

class SpeedStreaksFeedTest : public CameraTest::RaceCameraFixture {};

TEST_F(SpeedStreaksFeedTest, OnlyARacingCarAtSpeedDrawsStreaks) {
    LoadRace();
    auto* lines = Engine::Camera::main()->GetComponent<Engine::SpeedLines>();
    // Fatal, since the pointer is read on the lines below.
    ASSERT_NE(lines, nullptr);
    Frames(1);
    EXPECT_EQ(lines->amount, 0.0f);
    auto* streaks = Engine::Camera::main()->GetComponent<SpeedStreaks>();
    ASSERT_NE(streaks, nullptr);
    // The test car's stand-in curves are slow: the streaks start low enough for it.
    streaks->startSpeed = 0.0f;
    // On a ramp from 0 to 200, 20 km/h lies a tenth of the way up, so the speed check below keeps
    // the comparison from being one of two near-zero amounts.
    streaks->fullSpeed = 200.0f;
    RunUntilPlaying();
    car->Accelerate(true);
    Frames(60);
    ASSERT_GT(car->CurrentSpeed(), 20.0f);
    EXPECT_NEAR(lines->amount, streaks->AmountAt(car->CurrentSpeed()), 1e-3f);
    // The state is all that changes here; the lines must be gone one frame later, without waiting
    // for the car to slow down.
    car->SetCarState(CarState::Crashed);
    Frames(1);
    EXPECT_EQ(lines->amount, 0.0f);
}

constexpr int kWidth = 320;
constexpr int kHeight = 240;

class SpeedLinesRenderTest : public EngineTest::SceneFixture {
public:
    static void SetUpTestSuite() { EngineTest::OffscreenWindow::Open("speed lines test", kWidth, kHeight); }
    static void TearDownTestSuite() { EngineTest::OffscreenWindow::Close(); }
    void SetUp() override {
        // Skipping returns before the base SetUp has run. TearDown is still called for a skipped
        // test, which is why it makes the same check before undoing anything.
        if (!Engine::Window::IsOpen()) GTEST_SKIP() << "no GL context on this machine: " << EngineTest::OffscreenWindow::Error();
        SceneFixture::SetUp();
        // Settings are put back before the renderer goes in, and again in TearDown, so no test
        // inherits another's.
        Engine::RenderSettings::ResetForTests();
        Engine::Renderer::Install();
        Engine::GameObject* go = Engine::GameObject::Create("Main Camera");
        go->SetTag(std::string(Engine::Camera::kMainCameraTag));
        auto* camera = go->AddComponent<Engine::Camera>();
        camera->clearFlags = Engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = {0.2f, 0.25f, 0.3f, 1.0f};
        lines = go->AddComponent<Engine::SpeedLines>();
    }
    void TearDown() override {
        if (!Engine::Window::IsOpen()) return;
        Engine::RenderSettings::ResetForTests();
        SceneFixture::TearDown();
    }

    // Pixels of the outer band of the frame, and of its middle, that differ from the background.
    struct Changed {
        int edge = 0;
        int middle = 0;
    };
    Changed Shoot(const std::string& name) {
        Frames(3);
        const EngineTest::Image image = EngineTest::ReadWindowFrame("speed_lines_" + name);
        // The reference is the centre pixel of the same frame, not the colour given to the camera.
        // It stands for the background as long as no line crosses the centre.
        const EngineTest::Rgb background = image.At(kWidth / 2, kHeight / 2);
        Changed changed;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const EngineTest::Rgb p = image.At(x, y);
                // Differences over the three channels are added up; a sum below 12 counts as
                // background.
                if (std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b) < 12) continue;
                // Offsets are scaled so that each half side of the frame is 1, which makes the two
                // zones elliptical. The middle of the left side gives 1 and counts as edge; the
                // centre gives 0. Pixels between 0.2 and 0.6 belong to neither count.
                const float dx = (x - kWidth * 0.5f) / (kWidth * 0.5f), dy = (y - kHeight * 0.5f) / (kHeight * 0.5f);
                if (dx * dx + dy * dy > 0.6f)
                    ++changed.edge;
                else if (dx * dx + dy * dy < 0.2f)
                    ++changed.middle;
            }
        return changed;
    }

    Engine::SpeedLines* lines = nullptr;
};

TEST_F(SpeedLinesRenderTest, At180TheEdgesRushAndAt40TheViewIsClear) {
    const SpeedStreaks streaks;
    // A default SpeedStreaks supplies the amounts, so this checks the shipped speeds with the
    // drawing: 40 km/h gives 0, and 180 gives 80 / 120, about 0.67.
    lines->amount = streaks.AmountAt(40.0f);
    const Changed slow = Shoot("40");
    lines->amount = streaks.AmountAt(180.0f);
    const Changed fast = Shoot("180");
    EXPECT_EQ(slow.edge, 0);
    EXPECT_GT(fast.edge, 200);
    // The middle, where the player looks, stays clear.
    EXPECT_EQ(fast.middle, 0);
}

}  // namespace
}  // namespace Korvane
