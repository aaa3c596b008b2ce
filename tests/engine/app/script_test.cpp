/*
 * Drives Script with short command texts and checks what they do to buttons, keys and the failure
 * count. A test parses a text once and then repeats frames in which Script::Update runs before
 * Runtime::Step, so commands act ahead of the frame they belong to. Time moves only through Step,
 * which makes each wait a countable number of frames. Input and Log are static, so tests that
 * touch them set them up or clean them up themselves.
 */
#include <gtest/gtest.h>

#include "../core/core_test_support.h"
#include "engine/app/script.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

using namespace Engine;

namespace {

class ScriptTest : public EngineTest::SceneFixture {
public:
    // One frame as the runner does it: script, then the frame.
    void Frame(Script& s) {
        // Update gets the time as it stands before the step, so the nth call of a test sees (n -
        // 1) / 30 s. The frame counts below depend on this order.
        s.Update(Time::realtimeAsDouble());
        Runtime::Step(1.0 / 30);
    }
};

}  // namespace

TEST_F(ScriptTest, ParseErrorsNameTheLine) {
    struct Case {
        const char* source;
        const char* error;
    };
    const Case cases[] = {
        {"wait x", "line 1: wait needs a number of seconds"},
        {"# fine\n\nfly away", "line 3: unknown command 'fly'"},
        {"key f13", "line 1: unknown key 'f13'"},
        {"hold A/B", "line 1: hold needs a path and a number of seconds"},
        {"click A/B extra", "line 1: unexpected 'extra'"},
        {"waitgame soon", "line 1: waitgame needs a number of seconds"},
        {"until", "line 1: until needs a path"},
        {"until !", "line 1: until needs a path"},
    };
    for (const auto& c : cases) {
        Script s;
        std::string error;
        EXPECT_FALSE(s.Parse(c.source, error)) << c.source;
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(ScriptTest, AByteOrderMarkBeforeTheFirstCommandIsSkipped) {
    Script s;
    std::string error;
    // EF BB BF is the UTF-8 byte order mark. Left in place it would become part of the first word,
    // and "wait" would not be recognised.
    ASSERT_TRUE(s.Parse("\xEF\xBB\xBFwait 1\nkey space\n", error)) << error;
    // Parse only stores the commands; nothing has run before the first Update.
    EXPECT_FALSE(s.Finished());
}

TEST_F(ScriptTest, ClicksWaitsHoldsAndChecksText) {
    // The script's key command is read back below through Input::GetKey, so the input has to be
    // advanced at each step.
    Runtime::SetInputHook(Input::BeginFrame);
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* play = GameObject::Create("Play");
    play->SetParent(canvas);
    auto* button = play->AddComponent<Button>();
    int clicks = 0, downs = 0, ups = 0;
    button->onClick.Subscribe([&] { ++clicks; });
    button->onPointerDown.Subscribe([&] { ++downs; });
    button->onPointerUp.Subscribe([&] { ++ups; });
    GameObject* label = GameObject::Create("Label");
    label->SetParent(canvas);
    label->AddComponent<Text>()->text = "Score 120";

    Script s;
    std::string error;
    // The hold does not block, so "wait 0.6" starts together with it and outlasts it by 0.1 s.
    // "Score 12" is expected to match the label "Score 120", so a part of the text is enough.
    ASSERT_TRUE(s.Parse("click Canvas/Play\nwait 1\nhold Canvas/Play 0.5\nwait 0.6\nexpect Canvas/Label Score 12\nkey space\n"
                        "expect Canvas/Label 999\nclick Canvas/Nothing",
                        error))
        << error;
    Log::ClearErrors();
    Frame(s);
    EXPECT_EQ(clicks, 1);
    // The click and the start of the wait fell on the update at 0 s. The 30th update here is at 1
    // s, which ends the wait and starts the hold in the same frame.
    for (int i = 0; i < 30; ++i) Frame(s);  // the wait
    EXPECT_TRUE(button->IsPressed());
    // The last of these updates is at 46/30 = 1.53 s, past the hold's end at 1.5 s but before the
    // wait's end at 1.6 s.
    for (int i = 0; i < 16; ++i) Frame(s);
    EXPECT_FALSE(button->IsPressed());
    // One down and one up come from the click, the other pair from the hold.
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(ups, 2);
    EXPECT_EQ(clicks, 1) << "a hold is not a click";
    bool sawSpace = false;
    // The wait ends within these frames. The key is sampled after each one because a key press is
    // brief and may be over by the last.
    for (int i = 0; i < 5; ++i) {
        Frame(s);
        sawSpace = sawSpace || Input::GetKey(KeyCode::Space);
    }
    EXPECT_TRUE(sawSpace);
    EXPECT_TRUE(s.Finished());
    EXPECT_EQ(s.Failures(), 2) << "the 999 text and the missing button";
    Log::ClearErrors();
}

// Click is ignored on a button that is not interactable and on an inactive one. Each condition is
// tried with the other one restored, so neither can hide a failure of the other.
TEST_F(ScriptTest, ButtonsThatCannotBePressedStayUnpressed) {
    auto* b = GameObject::Create("B")->AddComponent<Button>();
    int clicks = 0;
    b->onClick.Subscribe([&] { ++clicks; });
    b->interactable = false;
    b->Click();
    b->interactable = true;
    b->gameObject()->SetActive(false);
    b->Click();
    EXPECT_EQ(clicks, 0);
    b->gameObject()->SetActive(true);
    b->PointerDown();
    b->gameObject()->SetActive(false);
    EXPECT_FALSE(b->IsPressed()) << "going away lets go";
}

// A scripted click has to respect what lies on top of the button. The script tries the same click
// twice, first with a covering canvas in the way and then with it gone, and only the second may
// arrive.
TEST_F(ScriptTest, AClickLandsWhereATouchWouldNotThroughAScreenOverTheButton) {
    auto makeCanvas = [](const char* name, int order) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<RectTransform>();
        go->AddComponent<Canvas>()->sortingOrder = order;
        return go;
    };
    GameObject* menu = makeCanvas("Menu", 0);
    GameObject* play = GameObject::Create("Play");
    play->SetParent(menu, false);
    play->AddComponent<RectTransform>()->AnchorAt({0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 100.0f});
    auto* image = play->AddComponent<Image>();
    auto* button = play->AddComponent<Button>();
    button->targetGraphic = Ref<Graphic>(image);
    int clicks = 0;
    button->onClick.Subscribe([&] { ++clicks; });

    // Sorting order 10 puts this canvas above the menu's 0, and the stretched image below covers
    // the button in the middle.
    GameObject* cover = makeCanvas("Cover", 10);
    GameObject* shade = GameObject::Create("Shade");
    shade->SetParent(cover, false);
    shade->AddComponent<RectTransform>()->Stretch();
    shade->AddComponent<Image>();

    Script s;
    std::string error;
    ASSERT_TRUE(s.Parse("click Menu/Play\nwait 0.1\nclick Menu/Play\n", error)) << error;
    Log::ClearErrors();
    Frame(s);
    EXPECT_EQ(clicks, 0);
    // A blocked click counts as a failure but does not stop the script, which goes on to its wait.
    EXPECT_EQ(s.Failures(), 1);
    cover->SetActive(false);
    // The wait ends at 0.1 s, about three frames on, so five frames leave room for the second
    // click.
    for (int i = 0; i < 5; ++i) Frame(s);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(s.Failures(), 1);
    Log::ClearErrors();
}

// Gas is held from 0 to 1 s, Left from 0 to 0.2 s and again from 0.5 to 0.7 s. Both first holds
// start in one update because a hold lets the script run on; only the wait delays the third.
TEST_F(ScriptTest, HoldsOfTwoButtonsOverlapAndEachIsLetGoInItsTime) {
    GameObject* canvas = GameObject::Create("Canvas");
    auto* gas = GameObject::Create("Gas")->AddComponent<Button>();
    auto* left = GameObject::Create("Left")->AddComponent<Button>();
    gas->gameObject()->SetParent(canvas);
    left->gameObject()->SetParent(canvas);
    Script s;
    std::string error;
    ASSERT_TRUE(s.Parse("hold Canvas/Gas 1\nhold Canvas/Left 0.2\nwait 0.5\nhold Canvas/Left 0.2\n", error)) << error;
    Frame(s);
    EXPECT_TRUE(gas->IsPressed());
    EXPECT_TRUE(left->IsPressed());
    for (int i = 0; i < 9; ++i) Frame(s);  // 0.33 s
    EXPECT_TRUE(gas->IsPressed()) << "the second hold does not end the first";
    EXPECT_FALSE(left->IsPressed());
    for (int i = 0; i < 10; ++i) Frame(s);  // 0.67 s: the second hold of Left is on
    EXPECT_TRUE(left->IsPressed());
    // The last update is at 31/30 = 1.03 s, just past the end of the hold on Gas.
    for (int i = 0; i < 12; ++i) Frame(s);  // 1.07 s
    EXPECT_FALSE(gas->IsPressed());
    EXPECT_FALSE(left->IsPressed());
    EXPECT_TRUE(s.Finished());
}

// A machine too slow for the game's frames stretches game time: frames longer than the longest game step
// add less game time than real time. Game-time waits and conditions keep a script in step with the game.
TEST_F(ScriptTest, GameTimeWaitsAndConditionsFollowTheGameNotTheWallClock) {
    Runtime::SetInputHook(Input::BeginFrame);
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* go = GameObject::Create("Go");
    go->SetParent(canvas);
    go->SetActive(false);
    Script s;
    std::string error;
    // A plain "until" waits for the object to be showing, and "!" waits for it to be gone. The two
    // lines name the same object, once by path and once by name alone.
    ASSERT_TRUE(s.Parse("waitgame 1\nkeydown space\nuntil Canvas/Go\nuntil !Go\nkeyup space\n", error)) << error;
    auto slowFrame = [&] {
        s.Update(Time::realtimeAsDouble());
        Runtime::Step(1.0);  // a stall: a third of a second of game time
    };
    // The script runs ahead of each step, so these three updates see 0, 1/3 and 2/3 s of game
    // time. The fourth is the first to see a whole second.
    slowFrame();
    slowFrame();
    slowFrame();
    EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << "three real seconds are one game second only now";
    slowFrame();
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    for (int i = 0; i < 5; ++i) Frame(s);
    EXPECT_FALSE(s.Finished()) << "Go has not shown yet";
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    go->SetActive(true);
    Frame(s);
    EXPECT_TRUE(Input::GetKey(KeyCode::Space)) << "Go is still there";
    go->SetActive(false);
    Frame(s);
    EXPECT_TRUE(s.Finished());
    Frame(s);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

// Game waits in a row keep one timeline: the key due at 1.5 s goes down on the frame at 1.5 s, though the
// waits before it ended a frame late.
TEST_F(ScriptTest, LongFramesDoNotAddUpOverGameWaitsInARow) {
    // Frames start at 0, 0.3, 0.6, 0.9, 1.2 and 1.5 s. The waits are due at 0.5, 1.0 and 1.5 s and
    // are seen to end at 0.6, 1.2 and 1.5 s, so the lateness of one is not passed on to the next.
    Runtime::SetInputHook(Input::BeginFrame);
    Script s;
    std::string error;
    ASSERT_TRUE(s.Parse("waitgame 0.5\nkey E\nwaitgame 0.5\nwaitgame 0.5\nkeydown space\n", error)) << error;
    // A negative value means the key has not gone down yet; the loop stops at the first frame that
    // shows it, or after twelve.
    double downAt = -1;
    for (int i = 0; i < 12 && downAt < 0; ++i) {
        // Read before Step moves the game time on, so that it names the frame in which the script
        // acted.
        const double frameStart = Time::timeAsDouble();
        s.Update(Time::realtimeAsDouble());
        Runtime::Step(0.3);
        if (Input::GetKey(KeyCode::Space)) downAt = frameStart;
    }
    EXPECT_NEAR(downAt, 1.5, 1e-6) << "each wait counted from the frame that saw it ends at 1.8 s";
    // The script has no keyup, and the key state is static, so it would stay down for later tests.
    Input::ReleaseKey(KeyCode::Space);
}
