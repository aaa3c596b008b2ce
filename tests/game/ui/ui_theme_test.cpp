// The theme's pieces drawn for real (SDL's offscreen driver on Mesa): rounded corners stay clear, a primary
// button is the brand accent, labels and icons land inside their buttons. Skips without a GL context.
#include "game/ui/ui_theme.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "tests/engine/ui/ui_render_fixture.h"

namespace {

using EngineTest::Rgb;
namespace Theme = Korvane::UiTheme;

class UiThemeTest : public EngineTest::UiRenderFixture<960, 540> {  // half the reference layout
public:
    void SetUp() override {
        UiRenderFixture::SetUp();
        if (IsSkipped()) return;
        Engine::Screen::SetSize(kWidth, kHeight);
        camera->backgroundColor = Engine::Color::white();
    }
};

TEST_F(UiThemeTest, AButtonIsARoundedAccentPlateWithItsLabelAndIcon) {
    Engine::Scene& scene = *Engine::SceneManager::GetActiveScene();
    Theme::RegisterInlineIcons();
    Engine::Canvas* canvas = Theme::MakeCanvas(scene, "Canvas", 0);
    // 800x200 reference units at the centre: 400x100 window pixels at this size.
    Theme::MakeButton(scene, canvas->gameObject(), "Race", "RACE", Theme::ButtonStyle::Primary, {0.5f, 0.5f}, {0, 0}, {800, 200},
                      Korvane::Icon::Play);

    const EngineTest::Image image = Shoot("theme_button");
    const int left = kWidth / 2 - 200, top = kHeight / 2 - 50;
    const Rgb accent{0xFF, 0x5A, 0x1F};
    EXPECT_GT(image.CountNear(accent, 10, left + 150, top + 5, left + 395, top + 12), 200 * 6) << "the plate's top edge";
    EXPECT_EQ(image.CountNear(accent, 60, left, top, left + 3, top + 3), 0) << "its corner is cut round";
    EXPECT_GT(image.CountNear(Rgb{255, 255, 255}, 30, left + 150, top + 20, left + 330, top + 80), 300) << "the label";
    EXPECT_GT(image.CountNear(Rgb{255, 255, 255}, 30, left + 20, top + 20, left + 100, top + 80), 100) << "the icon";
    Engine::InlineSprites::Set({});
}

}  // namespace
