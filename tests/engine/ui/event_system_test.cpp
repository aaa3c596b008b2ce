/*
 * Plays finger input into small button trees and checks the clicks, drags and press states that
 * come out. A finger call reaches the buttons only once Frames runs the hook set by UiFixture,
 * which calls Input::BeginFrame and then EventSystem::Process. Buttons from MakeButton append
 * their names to the shared clicks string, so one comparison covers both which buttons fired and
 * in what order.
 */
#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "ui_test_support.h"

using namespace Engine;

namespace {

class EventSystemTest : public EngineTest::UiFixture {
protected:
    Button* MakeButton(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size) {
        RectTransform* rt = Element(parent, name, anchor, position, size);
        auto* image = rt->gameObject()->AddComponent<Image>();
        auto* button = rt->gameObject()->AddComponent<Button>();
        button->targetGraphic = image;
        // The name is captured by value because the handler runs after MakeButton has returned.
        button->onClick.Subscribe([this, name] { clicks += name + " "; });
        return button;
    }
    std::string clicks;
};

class DragRecorder final : public Behaviour, public IDragHandler {
    ENGINE_COMPONENT(DragRecorder)
public:
    void OnBeginDrag(PointerEventData&) override { log += "begin "; }
    void OnDrag(PointerEventData& d) override { moved += d.canvasDelta; }
    void OnEndDrag(PointerEventData&) override { log += "end"; }
    std::string log;
    Vector2 moved{};
};

}  // namespace

// A click at a button's centre on a scaled canvas reaches that button, not the one under it.
TEST_F(EventSystemTest, AClickReachesTheTopButtonAtEveryWindowSize) {
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{1280, 720}, Size{1920, 1080}, Size{1024, 768}}) {
        // The fixture's SetUp has already run, so each pass tears down first; that keeps the calls
        // paired and leaves the last scene to the fixture's own TearDown. SetUp sets the screen to
        // 1920x1080, so SetSize has to come after it.
        TearDown();
        SetUp();
        clicks.clear();
        Screen::SetSize(size.width, size.height);
        GameObject* canvas = MakeCanvas();
        Button* under = MakeButton(canvas, "Under", {1, 0}, {-20, 20}, {300, 300});
        Button* top = MakeButton(canvas, "Top", {1, 0}, {-20, 20}, {220, 220});
        Button* other = MakeButton(canvas, "Other", {0, 0}, {20, 20}, {220, 220});
        (void)under;
        (void)other;
        const Canvas* c = canvas->GetComponent<Canvas>();
        Tap(c->CanvasToScreen(top->GetComponent<RectTransform>()->CanvasRect().center()));
        // On a 1920-wide canvas this is (1640, 280). Under spans x 1600 to 1900 and y 20 to 320,
        // while Top starts at x 1680 and ends at y 240.
        Tap(c->CanvasToScreen(Vector2{c->CanvasSize().x - 20 - 260, 20 + 260}));  // on Under, beside Top
        EXPECT_EQ(clicks, "Top Under ") << size.width << "x" << size.height;
    }
}

TEST_F(EventSystemTest, ReleasingAwayFromTheButtonLetsGoWithoutAClick) {
    GameObject* canvas = MakeCanvas();
    Button* gas = MakeButton(canvas, "Gas", {0.5f, 0.5f}, {0, 0}, {200, 200});
    Input::FingerDown(0, {960, 540});
    Frames(1);
    EXPECT_TRUE(gas->IsPressed());
    EXPECT_EQ(gas->targetGraphic->tint, gas->pressedColor);
    // The button spans x 860 to 1060 and y 440 to 640, so the finger is well outside it when it
    // lifts.
    Input::FingerMove(0, {100, 100});
    Frames(1);
    Input::FingerUp(0, {100, 100});
    Frames(1);
    EXPECT_FALSE(gas->IsPressed());
    EXPECT_EQ(clicks, "");
}

TEST_F(EventSystemTest, TwoFingersHoldTwoButtonsAtOnce) {
    GameObject* canvas = MakeCanvas();
    Button* gas = MakeButton(canvas, "Gas", {1, 0}, {-20, 20}, {220, 220});
    Button* brake = MakeButton(canvas, "Brake", {0, 0}, {20, 20}, {220, 220});
    // Window y runs down and canvas y runs up: the centre of Gas is (1790, 130) on the canvas,
    // hence 1080 - 130 in the window.
    Input::FingerDown(1, {1920 - 130, 1080 - 130});
    Input::FingerDown(2, {130, 1080 - 130});
    Frames(1);
    EXPECT_TRUE(gas->IsPressed());
    EXPECT_TRUE(brake->IsPressed());
    Input::FingerUp(2, {130, 1080 - 130});
    // The second frame brings no new input, so it also shows that a resting finger keeps Gas
    // pressed.
    Frames(2);
    EXPECT_TRUE(gas->IsPressed());
    EXPECT_FALSE(brake->IsPressed());
}

TEST_F(EventSystemTest, ADragStartsPastTheThresholdAndTakesTheClickAway) {
    GameObject* canvas = MakeCanvas();
    Button* area = MakeButton(canvas, "Area", {0.5f, 0.5f}, {0, 0}, {800, 600});
    auto* drag = area->gameObject()->AddComponent<DragRecorder>();
    Input::FingerDown(0, {960, 540});
    Frames(1);
    // Five pixels stay under the drag threshold, so nothing is logged yet.
    Input::FingerMove(0, {965, 540});
    Frames(1);
    EXPECT_EQ(drag->log, "");
    Input::FingerMove(0, {1060, 540});
    Frames(1);
    // The release is still inside Area, which spans x 560 to 1360; only the drag keeps it from
    // counting as a click.
    Input::FingerUp(0, {1060, 540});
    Frames(1);
    EXPECT_EQ(drag->log, "begin end");
    // 1060 - 965 = 95: the first five pixels are not added in later. Canvas units equal pixels
    // here because the window has the reference size.
    EXPECT_NEAR(drag->moved.x, 95.0f, 1e-3f);  // the moves after the threshold, in canvas units
    EXPECT_EQ(clicks, "");
}

TEST_F(EventSystemTest, CanvasGroupsLockOrLetTouchesThrough) {
    GameObject* canvas = MakeCanvas();
    MakeButton(canvas, "Back", {0.5f, 0.5f}, {0, 0}, {400, 400});
    GameObject* overlay = MakeCanvas("Overlay", 1);
    Button* front = MakeButton(overlay, "Front", {0.5f, 0.5f}, {0, 0}, {400, 400});
    auto* group = overlay->AddComponent<CanvasGroup>();

    // Both buttons cover the tapped point and the overlay sorts above. This tap must leave no name
    // at all, neither Front nor Back.
    group->interactable = false;  // catches the touch, does nothing
    Tap({960, 540});
    group->interactable = true;
    group->blocksRaycasts = false;  // the touch goes through
    Tap({960, 540});
    group->blocksRaycasts = true;
    Tap({960, 540});
    EXPECT_EQ(clicks, "Back Front ");
    EXPECT_EQ(front->targetGraphic->tint, front->normalColor);
}

TEST_F(EventSystemTest, ATapBetweenTwoFramesStillPressesAndReleases) {
    GameObject* canvas = MakeCanvas();
    Button* b = MakeButton(canvas, "B", {0.5f, 0.5f}, {0, 0}, {200, 200});
    int downs = 0, ups = 0;
    b->onPointerDown.Subscribe([&] { ++downs; });
    b->onPointerUp.Subscribe([&] { ++ups; });
    Input::FingerDown(0, {960, 540});
    // Down and up both arrive before a frame runs, so looking only at the finger's final state
    // would miss the tap.
    Input::FingerUp(0, {960, 540});
    Frames(2);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(clicks, "B ");
}
