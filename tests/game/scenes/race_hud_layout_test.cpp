// The race HUD drawn through a real GL context (SDL's offscreen driver): the dial's arcs and needle lie
// where the values put them. Skips where the machine cannot create a context.
#include "game/scenes/race_hud_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_pass.h"
#include "game/hud/gage_value.h"
#include "game/hud/gameplay_interface.h"
#include "game/hud/info_labels_controller.h"
#include "game/hud/rotating_gage_value.h"
#include "game/ui/ui_theme.h"
#include "tests/engine/core/core_test_support.h"
#include "tests/engine/render/test_image.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace Korvane {
namespace {

using EngineTest::Rgb;

constexpr int kWidth = 960, kHeight = 540;  // half the reference layout

class RaceHudRenderTest : public EngineTest::SceneFixture {
public:
    static void SetUpTestSuite() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();  // Mesa keeps allocations of its own until the process ends
#endif
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        if (!Engine::Window::Open("hud test", kWidth, kHeight, error)) openError = error;
    }
    static void TearDownTestSuite() {
        if (Engine::Window::IsOpen()) Engine::Window::Close();
        unsetenv("SDL_VIDEODRIVER");
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }
    void SetUp() override {
        if (!Engine::Window::IsOpen()) GTEST_SKIP() << "no GL context on this machine: " << openError;
        SceneFixture::SetUp();
        Engine::Renderer::Install();
        Engine::Renderer::AddPass(Engine::RenderPassSlot::ScreenUi, Engine::MakeUiPass());
        Engine::GameObject* go = Engine::GameObject::Create("Main Camera");
        go->SetTag(std::string(Engine::Camera::kMainCameraTag));
        auto* camera = go->AddComponent<Engine::Camera>();
        camera->clearFlags = Engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = Engine::Color::black();
        Engine::Scene& scene = *Engine::SceneManager::GetActiveScene();
        Engine::GameObject* ui = UiTheme::MakeCanvas(scene, "UI", 0)->gameObject();
        hud = ui->AddComponent<GameplayInterface>();
        BuildRaceHud(scene, ui, *hud, *ui->AddComponent<InfoLabelsController>());
    }
    EngineTest::Image Shoot(const std::string& name) {
        Frames(2);
        const std::string path = ::testing::TempDir() + "hud_" + name + ".png";
        std::string error;
        EXPECT_TRUE(Engine::Window::SaveScreenshot(path, error)) << error;
        EngineTest::Image image;
        EXPECT_TRUE(image.Load(path)) << path;
        return image;
    }

    GameplayInterface* hud = nullptr;
    static inline std::string openError;
};

// The shift arcs fill back from the top of the sweep: the band and the late zone beyond it lie on the
// dial's right, where the needle stands near the end of a gear.
TEST_F(RaceHudRenderTest, TheShiftBandAndTheLateZoneLieOnTheRightOfTheDial) {
    Frames(1);
    for (GageValue* arc : {hud->widgets.rpmGreen.Get(), hud->widgets.rpmBlue.Get()}) arc->gameObject()->SetActive(true);
    hud->widgets.rpmPerfectStartCone.Get()->gameObject()->SetActive(false);
    // Needle values 0.765 to 0.835 green, 0.835 to 1 late.
    hud->widgets.rpmGreen.Get()->SetValue(0.235f);
    hud->widgets.rpmBlue.Get()->SetValue(0.165f);
    const EngineTest::Image image = Shoot("dial");
    const Rgb red{0xFF, 0x3B, 0x30}, green{0x4C, 0xD9, 0x64};
    const int centre = kWidth / 2, top = kHeight - 200;  // the dial's top is 340 reference units up
    EXPECT_GT(image.CountNear(red, 40, centre, top, kWidth, kHeight), 300);
    EXPECT_GT(image.CountNear(green, 40, centre, top, kWidth, kHeight), 100);
    EXPECT_EQ(image.CountNear(red, 40, 0, 0, centre, kHeight), 0);
    EXPECT_EQ(image.CountNear(green, 40, 0, top, centre, kHeight), 0);
}

}  // namespace
}  // namespace Korvane
