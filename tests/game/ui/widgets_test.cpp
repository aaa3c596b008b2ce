/*
 * Runs the menu widgets frame by frame: tabs, a confirm panel, a slide, fades and an object that
 * switches itself off. Each test builds its objects in code and assigns the widget's references by
 * hand, then steps time with Frames and reads back activity, colour, scale or position. Thirty
 * frames make one second here, and the frame counts are chosen to land in the middle of an
 * animation or safely past its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/anim_exit.h"
#include "game/ui/button_tab.h"
#include "game/ui/confirm_panel.h"
#include "game/ui/fade_animation.h"
#include "game/ui/slide_animation.h"
#include "game/ui/ui_animator.h"
#include "game/ui/ui_tabs.h"
#include "tests/game/game_test.h"

using namespace Korvane;
using Engine::GameObject;

namespace {

// Gives each object a RectTransform, which the slide test fetches again with GetComponent. Without
// a parent the object is left unattached.
GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->SetParent(parent, false);
    go->AddComponent<Engine::RectTransform>();
    return go;
}

class WidgetsTest : public Testing::GameTest {
protected:
    void TearDown() override {
        // The time scale is global and a fade test sets it to 0. Left that way, it would carry
        // over into whatever test runs next.
        Engine::Time::SetTimeScale(1.0f);
        GameTest::TearDown();
    }
    // Buttons (one nested a level down, as rows are built) and as many pages.
    UITabs* MakeTabs(int count, std::vector<Engine::Button*>& buttons, std::vector<GameObject*>& pages) {
        // Returns before any frame has run, so a test can still change the containers ahead of the
        // widget's start-up. Both output lists are appended to, not cleared.
        GameObject* root = Make("Tabs");
        GameObject* row = Make("Buttons", root);
        GameObject* stack = Make("Pages", root);
        for (int i = 0; i < count; ++i) {
            GameObject* holder = Make("Cell" + std::to_string(i), row);
            buttons.push_back(Make("Button", holder)->AddComponent<Engine::Button>());
            pages.push_back(Make("Page" + std::to_string(i), stack));
        }
        auto* tabs = root->AddComponent<UITabs>();
        // The widget receives just the two containers, never the lists. Button i and page i belong
        // together by their order under them.
        tabs->buttonsContainer = row->transform();
        tabs->tabsContainer = stack->transform();
        return tabs;
    }
    // Reads each page's own flag, so the state of its parents does not enter the result.
    static std::vector<bool> Shown(const std::vector<GameObject*>& pages) {
        std::vector<bool> out;
        for (GameObject* page : pages) out.push_back(page->activeSelf());
        return out;
    }
};

TEST_F(WidgetsTest, TabsOpenTheFirstPageThenShowOnlyThePressedOne) {
    std::vector<Engine::Button*> buttons;
    std::vector<GameObject*> pages;
    UITabs* tabs = MakeTabs(3, buttons, pages);
    // The widget opens its first page during this frame, not when it is added.
    Frames(1);
    EXPECT_EQ(tabs->CurrentTab(), 0);
    EXPECT_EQ(Shown(pages), (std::vector<bool>{true, false, false}));

    buttons[2]->Click();
    EXPECT_EQ(tabs->CurrentTab(), 2);
    EXPECT_EQ(Shown(pages), (std::vector<bool>{false, false, true}));
    buttons[0]->Click();
    EXPECT_EQ(Shown(pages), (std::vector<bool>{true, false, false}));
}

TEST_F(WidgetsTest, TabsWithoutTheirContainersSayWhatIsMissingAndStop) {
    std::vector<Engine::Button*> buttons;
    std::vector<GameObject*> pages;
    UITabs* tabs = MakeTabs(2, buttons, pages);
    // Cleared before the first frame because the references are checked at start-up. The outcome
    // is a single error and a disabled widget.
    tabs->tabsContainer = nullptr;
    Engine::StorageTest::LogCapture log;
    Frames(1);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0], "UITabs (Tabs): Please assign all public fields!");
    EXPECT_FALSE(tabs->enabled());
    buttons[1]->Click();
    EXPECT_EQ(tabs->CurrentTab(), 0);
}

TEST_F(WidgetsTest, ButtonTabShowsItsContentAndDimsItsBackgroundWhenOff) {
    GameObject* go = Make("Tab");
    GameObject* content = Make("Content");
    auto* tab = go->AddComponent<ButtonTab>();
    auto* background = go->AddComponent<Engine::Image>();
    // Unequal channels, so a write to the alpha that also disturbed the colour would show.
    background->color = {0.2f, 0.4f, 0.6f, 1.0f};
    tab->content = content;
    tab->background = background;

    Tab* base = tab;
    base->Switch();  // off -> on, through the override
    EXPECT_TRUE(tab->IsActive());
    EXPECT_TRUE(content->activeSelf());
    EXPECT_FLOAT_EQ(background->color.a, 1.0f);
    base->Switch();
    EXPECT_FALSE(content->activeSelf());
    EXPECT_FLOAT_EQ(background->color.a, 0.5f);
    EXPECT_FLOAT_EQ(background->color.r, 0.2f) << "colour kept";
}

TEST_F(WidgetsTest, ConfirmPanelAnimatesOnceAndHidesOnlyWhenShown) {
    GameObject* go = Make("Confirm");
    go->SetActive(false);
    auto* panel = go->AddComponent<ConfirmPanel>();

    // Hiding a panel that is already hidden must not start a tween on it.
    panel->Hide();
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FALSE(Engine::Tweens::IsTweening(go->transform()));

    panel->Show();
    EXPECT_TRUE(go->activeSelf());
    Frames(4);
    const float midway = go->transform()->localScale().x;
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f);
    // A restart would drop the scale to 0, and the single frame that follows would not bring it
    // back to the midway value.
    panel->Show();  // no restart from 0
    Frames(1);
    EXPECT_GE(go->transform()->localScale().x, midway);
    Frames(10);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.0f);

    panel->Hide();
    Frames(10);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 0.0f);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(WidgetsTest, SlideMovesBetweenItsPlaceAndTheHidePoint) {
    GameObject* root = Make("Root");
    auto* content = Make("Content", root)->GetComponent<Engine::RectTransform>();
    auto* hidePoint = Make("HidePoint", root)->GetComponent<Engine::RectTransform>();
    hidePoint->anchoredPosition = {-1200, 40};
    auto* slide = root->AddComponent<SlideAnimation>();
    slide->content = content;
    slide->hidePoint = hidePoint;

    // The position is compared before any frame runs, so the true argument has to place the
    // content there at once, without a slide.
    slide->Hide(true);
    EXPECT_EQ(content->anchoredPosition, hidePoint->anchoredPosition);
    slide->Show();
    Frames(12);  // 0.4 s of 0.8
    EXPECT_GT(content->anchoredPosition.x, -1200.0f);
    EXPECT_LT(content->anchoredPosition.x, 0.0f);
    slide->Hide();  // turns back from midway
    // One second, longer than the 0.8 s of a full slide, so the content has arrived whatever point
    // it turned back from.
    Frames(30);
    EXPECT_EQ(content->anchoredPosition, hidePoint->anchoredPosition);
    slide->Show();
    Frames(30);
    // This is where the content stood before the first Hide. Nobody passes that place to the
    // slide, so it must have been kept before the content was moved away.
    EXPECT_EQ(content->anchoredPosition, (Engine::Vector2{0, 0}));
}

// Prepares a fade over an image and a child label. The root stays inactive through the set-up
// because switching it on can start the fade, so each test sets its options first and activates
// the root itself.
class FadeTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        root = Make("Screen");
        root->SetActive(false);
        image = root->AddComponent<Engine::Image>();
        label = Make("Label", root)->AddComponent<Engine::Text>();
        label->color = {0.3f, 0.6f, 0.9f, 1.0f};
        fade = root->AddComponent<FadeAnimation>();
        fade->fadeSpeed = 2.0f;  // half a second each way
        fade->OnFinishFadeIn.Subscribe([this] { ++finishedIn; });
        fade->OnFinishFadeOut.Subscribe([this] { ++finishedOut; });
    }
    GameObject* root = nullptr;
    Engine::Image* image = nullptr;
    Engine::Text* label = nullptr;
    FadeAnimation* fade = nullptr;
    int finishedIn = 0, finishedOut = 0;
};

TEST_F(FadeTest, FadesInOnRealTimeWhenEnabledEvenWithTheGameFrozen) {
    Engine::Time::SetTimeScale(0.0f);
    root->SetActive(true);
    // About 0.067 s of real time. At a speed of 2 that gives an alpha near 0.13, clearly between
    // the two ends.
    Frames(2);
    EXPECT_GT(label->color.a, 0.0f);
    EXPECT_LT(label->color.a, 1.0f);
    EXPECT_FLOAT_EQ(label->color.b, 0.9f) << "colour kept";
    EXPECT_FLOAT_EQ(image->color.a, label->color.a);
    Frames(20);
    EXPECT_FLOAT_EQ(label->color.a, 1.0f);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    EXPECT_EQ(finishedIn, 1);
    EXPECT_EQ(finishedOut, 0);
}

TEST_F(FadeTest, FadeOutWithoutAnimatorsSkipsTheWaitAndKeepsItsObjects) {
    fade->fadeInOnStart = false;
    GameObject* extra = Make("Extra");
    fade->disableOnFadeOut = {Engine::Ref<GameObject>(extra)};
    root->SetActive(true);
    int calls = 0;
    fade->FadeOut([&calls] { ++calls; });
    Frames(16);  // 0.5 s and a frame
    EXPECT_FLOAT_EQ(label->color.a, 0.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(finishedOut, 1);
    // The list was filled in, yet it is not applied when there are no animators. The next test
    // shows the other case.
    EXPECT_TRUE(extra->activeSelf());
}

TEST_F(FadeTest, FadeOutLetsTheAnimatorsPlayOutThenHidesItsObjects) {
    fade->fadeInOnStart = false;
    auto* animator = Make("Animated", root)->AddComponent<UiAnimator>();
    // The length of the exit animation in seconds, which the fade waits out before it touches the
    // colours.
    animator->currentStateLength = 1.0f;
    std::vector<std::string> triggers;
    animator->onTrigger.Subscribe([&triggers](const std::string& name) { triggers.push_back(name); });
    GameObject* extra = Make("Extra");
    fade->animators = {Engine::Ref<UiAnimator>(animator)};
    fade->disableOnFadeOut = {Engine::Ref<GameObject>(extra)};
    root->SetActive(true);

    fade->FadeOut();
    // No frame has run since the call, so the trigger is fired inside FadeOut itself.
    EXPECT_EQ(triggers, (std::vector<std::string>{"OnFadeOut"}));
    Frames(27);  // 0.9 s: still waiting for the exit animation
    EXPECT_TRUE(extra->activeSelf());
    EXPECT_FLOAT_EQ(label->color.a, 1.0f);
    // 52 frames in all, about 1.73 s: enough for the 1 s wait and the 0.5 s fade that follows it.
    Frames(25);
    EXPECT_FALSE(extra->activeSelf());
    EXPECT_FLOAT_EQ(label->color.a, 0.0f);
    EXPECT_EQ(finishedOut, 1);

    fade->FadeIn();
    Frames(20);
    EXPECT_EQ(triggers, (std::vector<std::string>{"OnFadeOut", "OnFadeIn"}));
}

TEST_F(FadeTest, EachFadeCallsItsOwnCallbackOnce) {
    fade->fadeInOnStart = false;
    root->SetActive(true);
    int first = 0, second = 0;
    fade->FadeOut([&first] { ++first; });
    Frames(20);
    // Starts with the graphics already clear, and still has to run to its end and report. The
    // first callback must have been dropped by now, or it would be counted twice.
    fade->FadeOut([&second] { ++second; });
    Frames(20);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(finishedOut, 2);
}

TEST_F(WidgetsTest, AnimExitSwitchesItsObjectOff) {
    GameObject* go = Make("Burst");
    // Called directly, as no animation runs here to reach its end.
    go->AddComponent<AnimExit>()->OnAnimEnd();
    EXPECT_FALSE(go->activeSelf());
}

}  // namespace
