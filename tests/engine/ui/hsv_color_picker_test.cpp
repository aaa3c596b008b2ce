/*
 * Checks the conversion between RGB and HSV, then drives a picker through its setters and watches
 * the colours it reports. The picker's HSV value holds more than its RGB colour does, since a grey
 * has no hue of its own.
 */
#include "engine/ui/hsv_color_picker.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/core/core_test_support.h"

namespace Engine {
namespace {

class HsvColorPickerTest : public EngineTest::SceneFixture {};

TEST_F(HsvColorPickerTest, ColoursRoundTripThroughHueSaturationAndValue) {
    // Black, white and grey have no hue, so the test compares the RGB that comes back and not the
    // HSV in between.
    const Color cases[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0.2f, 0.6f, 0.9f, 1},
                           {0.9f, 0.1f, 0.5f, 1}, {0, 0, 0, 1}, {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, {0.8f, 0.3f, 0.3f, 1}};
    for (const Color& c : cases) {
        const Color back = HsvToRgb(RgbToHsv(c));
        EXPECT_NEAR(back.r, c.r, 1e-5f) << c.r << " " << c.g << " " << c.b;
        EXPECT_NEAR(back.g, c.g, 1e-5f);
        EXPECT_NEAR(back.b, c.b, 1e-5f);
    }
}

TEST_F(HsvColorPickerTest, ChannelSettersReportTheNewColourAndAGreyKeepsTheHue) {
    GameObject* root = GameObject::Create("Picker");
    root->AddComponent<RectTransform>()->sizeDelta = {400, 300};
    HsvColorPicker* picker = HsvColorPicker::Create(root);
    Color reported;
    int reports = 0;
    picker->onValueChanged += [&](Color c) { reported = c, ++reports; };
    picker->SetR(0.2f);
    picker->SetG(0.6f);
    picker->SetB(0.9f);
    EXPECT_EQ(reports, 3);
    EXPECT_NEAR(reported.g, 0.6f, 1e-5f);
    EXPECT_NEAR(picker->CurrentColor().b, 0.9f, 1e-5f);
    const float hue = picker->Value().h;
    // Zero saturation gives a mid grey. Working the hue out again from that RGB would lose it, so
    // the picker has to keep the old one.
    picker->PickSaturationValue(0.0f, 0.5f);
    EXPECT_FLOAT_EQ(picker->Value().h, hue);
    picker->onValueChanged.Clear();
    picker->PickHue(0.5f);
    // The fourth report came from PickSaturationValue; PickHue adds none because the handlers were
    // cleared.
    EXPECT_EQ(reports, 4);
}

}  // namespace
}  // namespace Engine
