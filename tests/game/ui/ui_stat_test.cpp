/*
 * Drives a stat widget against a fill image, a text and a slider built in code. Values beyond
 * either end are held to the range 0 to 100, the text follows each write at once with the rounded
 * value, and the image catches up as frames run.
 */
#include "game/ui/ui_stat.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "tests/game/game_test.h"

namespace Korvane {
namespace {

class UIStatTest : public Testing::GameTest {};

TEST_F(UIStatTest, ClampsAtItsMaximumAndEasesTheFillByHalvingTheGap) {
    Engine::GameObject* go = Engine::GameObject::Create("Stat");
    auto* fill = go->AddComponent<Engine::Image>();
    fill->fillAmount = 0.0f;
    auto* text = Engine::GameObject::Create("Value")->AddComponent<Engine::Text>();
    auto* slider = Engine::GameObject::Create("Max")->AddComponent<Engine::Slider>();
    auto* stat = go->AddComponent<UIStat>();
    stat->fillValueImage = fill;
    stat->fillValueText = text;
    stat->maxSlider = slider;

    stat->SetFillValue(150);
    EXPECT_FLOAT_EQ(stat->FillValue(), 100);
    EXPECT_EQ(text->text, "100");
    stat->SetFillValue(-3);
    EXPECT_FLOAT_EQ(stat->FillValue(), 0);
    stat->SetFillValue(49.5f);
    EXPECT_EQ(text->text, "50");

    // No frame has run yet, so the image still stands at 0. Each frame covers half of what remains
    // to 1: 0.5, then 0.75.
    stat->SetFillValue(100);
    Frames(1);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.75f);

    stat->SetMaxValue(80);
    EXPECT_FLOAT_EQ(slider->value(), 0.8f);
}

}  // namespace
}  // namespace Korvane
