// Slider, layout group, scroll view and UI tweens.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_tweens.h"
#include "ui_test_support.h"

using namespace Engine;

namespace {

class WidgetsTest : public EngineTest::UiFixture {};

}  // namespace

TEST_F(WidgetsTest, ASliderFollowsTheFingerWithinItsRange) {
    GameObject* canvas = MakeCanvas();
    RectTransform* bar = Element(canvas, "Volume", {0.5f, 0.5f}, {0, 0}, {400, 40});
    bar->gameObject()->AddComponent<Image>();
    auto* slider = bar->gameObject()->AddComponent<Slider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    RectTransform* fill = Element(bar->gameObject(), "Fill", {0, 0}, {0, 0}, {0, 0});
    slider->fillRect = fill;
    std::vector<float> heard;
    slider->onValueChanged.Subscribe([&](float v) { heard.push_back(v); });

    // The bar spans x 760 to 1160, so the finger is at 880 and 120 / 400 of the range 0 to 10
    // gives 3.
    Input::FingerDown(0, {960 - 200 + 120, 540});  // 30 % along
    Frames(1);
    EXPECT_EQ(slider->value(), 3.0f);
    EXPECT_NEAR(fill->anchorMax.x, 0.3f, 1e-5f);
    // The finger has left the bar but still drives the slider, whose value stops at maxValue.
    Input::FingerMove(0, {1900, 540});  // far past the end
    Frames(1);
    Input::FingerUp(0, {1900, 540});
    Frames(1);
    EXPECT_EQ(slider->value(), 10.0f);
    slider->SetValue(10.0f);  // unchanged: no event
    // The silent setter still rounds to whole numbers, so 4.4 becomes 4, and the list below must
    // not gain an entry.
    slider->SetValueWithoutNotify(4.4f);
    EXPECT_EQ(slider->value(), 4.0f);
    EXPECT_EQ(heard, (std::vector<float>{3.0f, 10.0f}));
}

TEST_F(WidgetsTest, ALayoutGroupStacksItsActiveChildrenAndFitsThem) {
    GameObject* canvas = MakeCanvas();
    // Anchored by its upper-left corner, the list keeps its top at 1080 and grows downwards when
    // it is fitted to its content.
    RectTransform* list = Element(canvas, "List", {0, 1}, {0, 0}, {300, 0});
    auto* group = list->gameObject()->AddComponent<LayoutGroup>();
    // The order is left, right, top, bottom, as the checks show: children are 300 - 10 - 10 = 280
    // wide and start 20 below the top.
    group->padding = {10, 10, 20, 5};
    group->spacing = 8;
    group->fitContent = true;
    RectTransform* a = Element(list->gameObject(), "A", {0, 0}, {0, 0}, {0, 50});
    RectTransform* hidden = Element(list->gameObject(), "Hidden", {0, 0}, {0, 0}, {0, 70});
    RectTransform* b = Element(list->gameObject(), "B", {0, 0}, {0, 0}, {0, 60});
    hidden->gameObject()->SetActive(false);
    // Called directly, so the checks need no frame to run first.
    group->Rebuild();

    EXPECT_NEAR(a->CanvasRect().y + a->CanvasRect().height, 1080 - 20, 1e-3f);
    EXPECT_NEAR(b->CanvasRect().y + b->CanvasRect().height, 1080 - 20 - 50 - 8, 1e-3f);
    EXPECT_NEAR(b->CanvasRect().width, 280, 1e-3f);
    // The total is 143. Hidden adds neither its height of 70 nor a second gap of 8.
    EXPECT_NEAR(list->sizeDelta.y, 20 + 50 + 8 + 60 + 5, 1e-3f);
}

TEST_F(WidgetsTest, AScrollViewDragsItsListWithoutLeavingAGap) {
    GameObject* canvas = MakeCanvas();
    RectTransform* view = Element(canvas, "View", {0.5f, 0.5f}, {0, 0}, {400, 300});
    view->gameObject()->AddComponent<Image>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    // The content is 1000 high in a view of 300, so it can scroll by 700 at most.
    RectTransform* content = Element(view->gameObject(), "Content", {0, 1}, {0, 0}, {400, 1000});
    scroll->content = content;

    Input::FingerDown(0, {960, 600});
    Frames(1);
    // The finger ends above the view, whose top edge is at window y 390, and the drag carries on.
    // The whole 300 counts because one move crosses the threshold.
    Input::FingerMove(0, {960, 300});  // up the screen: the list moves up by 300 canvas units
    Frames(1);
    EXPECT_NEAR(content->anchoredPosition.y, 300.0f, 1e-3f);
    // Another 2300 units would bring the offset to 2600; it stops at 700, where the end of the
    // content meets the bottom of the view.
    Input::FingerMove(0, {960, -2000});
    Frames(1);
    Input::FingerUp(0, {960, -2000});
    Frames(1);
    EXPECT_NEAR(content->anchoredPosition.y, 700.0f, 1e-3f);
    EXPECT_NEAR(scroll->NormalizedPosition(), 1.0f, 1e-5f);
    // Values below 0 are clamped, which puts the list back at its start.
    scroll->SetNormalizedPosition(-3.0f);
    EXPECT_EQ(content->anchoredPosition.y, 0.0f);
}

TEST_F(WidgetsTest, UiTweensOnRealTimeRunWhileTheGameIsPaused) {
    GameObject* canvas = MakeCanvas();
    RectTransform* panel = Element(canvas, "Panel", {0, 0}, {-600, 0}, {500, 300});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    auto* image = panel->gameObject()->AddComponent<Image>();
    Time::SetTimeScale(0.0f);
    // SetUpdate(true) puts a tween on real time, so it advances although the time scale is 0.
    UiTweens::AnchorPos(panel, {40, 0}, 0.3f).SetUpdate(true);
    UiTweens::Fade(group, 0.0f, 0.3f).SetUpdate(true);
    UiTweens::ColorTo(image, Color::red(), 0.3f);  // game time: waits
    // These frames have to cover the 0.3 seconds of the tweens, which takes a step of at least
    // 0.02 seconds.
    Frames(15);
    EXPECT_NEAR(panel->anchoredPosition.x, 40.0f, 1e-3f);
    EXPECT_NEAR(group->alpha, 0.0f, 1e-5f);
    // The image is skipped because its group has faded to alpha 0; its own colour is still the
    // untouched white.
    EXPECT_FALSE(image->IsDrawn());
    EXPECT_EQ(image->color, Color::white());
    // The time scale belongs to no scene object, so the test puts it back itself. The checks above
    // are EXPECTs, so this line is reached even when one fails.
    Time::SetTimeScale(1.0f);
}
