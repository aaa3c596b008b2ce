/*
 * Puts the info label controller on a hand-built canvas and checks where a label stands, how it
 * rises and fades, its colour, and how it makes room for one already there. A message comes in
 * through ShowMessage or through the car's start-judged event; the test then runs frames of 10 ms
 * and reads the label back as the last child of the content. The controller needs its content and
 * its template set before the first frame runs, which SetUp takes care of.
 */
#include "game/hud/info_labels_controller.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/vehicle/car_controller.h"
#include "tests/engine/ui/ui_test_support.h"

namespace Korvane {
namespace {

class InfoLabelsTest : public EngineTest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Engine::GameObject* canvas = MakeCanvas();
        Engine::RectTransform* content = Element(canvas, "Labels", {0.5f, 0.5f}, {0, 0}, {10, 10});
        Engine::GameObject* label = Element(canvas, "Label Template", {0.5f, 0.5f}, {0, 0}, {400, 80})->gameObject();
        label->AddComponent<Engine::CanvasGroup>();
        Element(label, "Text", {0.5f, 0.5f}, {0, 0}, {400, 80})->gameObject()->AddComponent<Engine::Text>();
        // The template is only there to be copied. It hangs under the canvas and not under the
        // content, so Shown never returns it.
        label->SetActive(false);
        labels = canvas->AddComponent<InfoLabelsController>();
        labels->content = content;
        labels->labelTemplate = label;
        Frames(1);
    }
    // The added 0.5 rounds to the nearest frame, so a product that lands just below a whole number
    // loses none: 0.15 s gives 15 frames.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 100.0 + 0.5), 0.01); }
    // Null when no label is up, which is how a test sees that the last one has gone.
    Engine::GameObject* Shown() const {
        const auto& children = labels->content.Get()->gameObject()->children();
        return children.empty() ? nullptr : children.back().get();
    }

    InfoLabelsController* labels = nullptr;
};

TEST_F(InfoLabelsTest, ALabelStandsAtItsOffsetRisesFiftyAndFadesOutOnGameTime) {
    // Only x and y of the offset reach the label; the 37 in z has no effect on its place.
    labels->ShowMessage("Shifting +200", {-200.0f, 1.0f, 37.0f});
    Engine::GameObject* label = Shown();
    ASSERT_NE(label, nullptr);
    auto* rt = label->GetComponent<Engine::RectTransform>();
    auto* group = label->GetComponent<Engine::CanvasGroup>();
    EXPECT_EQ(label->GetComponentInChildren<Engine::Text>()->text, "Shifting +200");
    EXPECT_EQ(rt->anchoredPosition, (Engine::Vector2{-200.0f, 1.0f}));
    // A frozen game holds it where it is.
    Engine::Time::SetTimeScale(0.0f);
    Seconds(1.0);
    EXPECT_EQ(rt->anchoredPosition.y, 1.0f);
    Engine::Time::SetTimeScale(1.0f);
    Seconds(0.15);
    EXPECT_EQ(rt->anchoredPosition.y, 1.0f) << "the rise waits 0.2 s";
    Seconds(1.3);
    EXPECT_EQ(rt->anchoredPosition, (Engine::Vector2{-200.0f, 51.0f}));
    EXPECT_LT(group->alpha, 1.0f);
    Seconds(0.4);
    EXPECT_EQ(Shown(), nullptr) << "gone after 1.8 s";
    EXPECT_TRUE(labels->Labels().empty());
}

TEST_F(InfoLabelsTest, APerfectStartIsShownInThePositiveColour) {
    // The label comes from the controller's own subscription to the car's event; the test never
    // asks for the text itself.
    CarController::OnStartJudged.Raise(true);
    Engine::GameObject* label = Shown();
    ASSERT_NE(label, nullptr);
    const Engine::Text* text = label->GetComponentInChildren<Engine::Text>();
    EXPECT_EQ(text->text, "Perfect start!");
    EXPECT_EQ(text->color, labels->positiveColor);
    labels->ShowMessage("+200", {});
    EXPECT_EQ(Shown()->GetComponentInChildren<Engine::Text>()->color, Engine::Color::white());
}

TEST_F(InfoLabelsTest, ALabelWhereAYoungOneStandsGoesALineAboveIt) {
    labels->ShowMessage("Perfect start!", {-0.35f, 0.0f, 0.0f});
    Seconds(0.3);
    labels->ShowMessage("Shifting +200", {-200.0f, 1.0f, 0.0f});
    EXPECT_EQ(Shown()->GetComponent<Engine::RectTransform>()->anchoredPosition, (Engine::Vector2{-200.0f, 130.0f}));
    // Once both have begun to fade, the place is free again.
    Seconds(1.1);
    // The labels are now 1.4 s and 1.1 s old. Neither has reached 1.8 s, so both are still up: it
    // is their age that frees the place, not their removal.
    labels->ShowMessage("+200", {-200.0f, 1.0f, 0.0f});
    EXPECT_EQ(Shown()->GetComponent<Engine::RectTransform>()->anchoredPosition, (Engine::Vector2{-200.0f, 1.0f}));
}

}  // namespace
}  // namespace Korvane
