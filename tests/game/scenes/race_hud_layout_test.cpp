// The race HUD drawn through a real GL context (SDL's offscreen driver): the dial's arcs and needle lie
// where the values put them. Skips where the machine cannot create a context.
#include "game/scenes/race_hud_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "game/hud/gage_value.h"
#include "game/hud/gameplay_interface.h"
#include "game/hud/info_labels_controller.h"
#include "game/hud/rotating_gage_value.h"
#include "game/ui/ui_theme.h"
#include "tests/engine/ui/ui_render_fixture.h"

namespace Korvane {
namespace {

using EngineTest::Rgb;

class RaceHudRenderTest : public EngineTest::UiRenderFixture<960, 540> {  // half the reference layout
public:
    void SetUp() override {
        UiRenderFixture::SetUp();
        if (IsSkipped()) return;
        Engine::Scene& scene = *Engine::SceneManager::GetActiveScene();
        Engine::GameObject* ui = UiTheme::MakeCanvas(scene, "UI", 0)->gameObject();
        hud = ui->AddComponent<GameplayInterface>();
        BuildRaceHud(scene, ui, *hud, *ui->AddComponent<InfoLabelsController>());
    }

    GameplayInterface* hud = nullptr;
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
    const EngineTest::Image image = Shoot("hud_dial");
    const Rgb red{0xFF, 0x3B, 0x30}, green{0x4C, 0xD9, 0x64};
    const int centre = kWidth / 2, top = kHeight - 200;  // the dial's top is 340 reference units up
    EXPECT_GT(image.CountNear(red, 40, centre, top, kWidth, kHeight), 300);
    EXPECT_GT(image.CountNear(green, 40, centre, top, kWidth, kHeight), 100);
    EXPECT_EQ(image.CountNear(red, 40, 0, 0, centre, kHeight), 0);
    EXPECT_EQ(image.CountNear(green, 40, 0, top, centre, kHeight), 0);
}

}  // namespace
}  // namespace Korvane
