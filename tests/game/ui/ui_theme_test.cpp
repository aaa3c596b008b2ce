// The theme's pieces drawn for real (SDL's offscreen driver on Mesa): rounded corners stay clear, a primary
// button is the brand accent, labels and icons land inside their buttons. Skips without a GL context.
#include "game/ui/ui_theme.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_pass.h"
#include "tests/engine/render/test_image.h"
#include "tests/engine/ui/ui_test_support.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using EngineTest::Rgb;
namespace Theme = Korvane::UiTheme;

constexpr int kWidth = 960, kHeight = 540;  // half the reference layout

class UiThemeTest : public EngineTest::UiFixture {
public:
    static void SetUpTestSuite() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();  // Mesa keeps allocations of its own until the process ends
#endif
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        if (!Engine::Window::Open("theme test", kWidth, kHeight, error)) openError_ = error;
    }
    static void TearDownTestSuite() {
        if (Engine::Window::IsOpen()) Engine::Window::Close();
        unsetenv("SDL_VIDEODRIVER");
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }
    void SetUp() override {
        if (!Engine::Window::IsOpen()) GTEST_SKIP() << "no GL context on this machine: " << openError_;
        UiFixture::SetUp();
        Engine::Screen::SetSize(kWidth, kHeight);
        Engine::Renderer::Install();
        Engine::Renderer::AddPass(Engine::RenderPassSlot::ScreenUi, Engine::MakeUiPass());
        Engine::GameObject* go = Engine::GameObject::Create("Main Camera");
        go->SetTag(std::string(Engine::Camera::kMainCameraTag));
        auto* camera = go->AddComponent<Engine::Camera>();
        camera->clearFlags = Engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = Engine::Color::white();
    }
    void TearDown() override {
        if (!Engine::Window::IsOpen()) return;
        UiFixture::TearDown();
    }
    EngineTest::Image Shoot(const std::string& name) {
        Frames(2);
        const std::string path = ::testing::TempDir() + "theme_" + name + ".png";
        std::string error;
        EXPECT_TRUE(Engine::Window::SaveScreenshot(path, error)) << error;
        EngineTest::Image image;
        EXPECT_TRUE(image.Load(path)) << path;
        return image;
    }

    static inline std::string openError_;
};

TEST_F(UiThemeTest, AButtonIsARoundedAccentPlateWithItsLabelAndIcon) {
    Engine::Scene& scene = *Engine::SceneManager::GetActiveScene();
    Theme::RegisterInlineIcons();
    Engine::Canvas* canvas = Theme::MakeCanvas(scene, "Canvas", 0);
    // 800x200 reference units at the centre: 400x100 window pixels at this size.
    Theme::MakeButton(scene, canvas->gameObject(), "Race", "RACE", Theme::ButtonStyle::Primary, {0.5f, 0.5f}, {0, 0}, {800, 200},
                      Korvane::Icon::Play);

    const EngineTest::Image image = Shoot("button");
    const int left = kWidth / 2 - 200, top = kHeight / 2 - 50;
    const Rgb accent{0xFF, 0x5A, 0x1F};
    EXPECT_GT(image.CountNear(accent, 10, left + 150, top + 5, left + 395, top + 12), 200 * 6) << "the plate's top edge";
    EXPECT_EQ(image.CountNear(accent, 60, left, top, left + 3, top + 3), 0) << "its corner is cut round";
    EXPECT_GT(image.CountNear(Rgb{255, 255, 255}, 30, left + 150, top + 20, left + 330, top + 80), 300) << "the label";
    EXPECT_GT(image.CountNear(Rgb{255, 255, 255}, 30, left + 20, top + 20, left + 100, top + 80), 100) << "the icon";
    Engine::InlineSprites::Set({});
}

}  // namespace
