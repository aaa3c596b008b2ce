/*
 * Checks the toasts at two levels. The first fixture has no view and follows the list of
 * notifications while saves are made to fail; the second builds the canvas and template and
 * measures where toasts stand, how taps remove them and which colours they take. In both, the
 * controller sits on an object that outlives scene loads, because a scene change is itself one of
 * the events that sends toasts away. Time is advanced by hand, and a toast takes half a second to
 * slide in and as long to slide out.
 */
#include "game/hud/notifications_controller.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/storage/atomic_file.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/hud/notifications_view.h"
#include "game/profile/user_data.h"
#include "game/ui/ui_theme.h"
#include "tests/engine/ui/ui_test_support.h"
#include "tests/game/profile/profile_test_support.h"

namespace Korvane {
namespace {

// Joins a real profile, whose saves can be made to fail, to a controller that no view has been
// built for. Two empty scenes are registered so that a test can move from one to the other.
class SaveFailedToastTest : public ProfileTest::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        Engine::Runtime::ResetForTests();
        Engine::SceneManager::ClearRegistry();
        Engine::SceneManager::RegisterScene(0, "Test", {});
        Engine::SceneManager::RegisterScene(1, "Next", {});
        Engine::SceneManager::LoadScene(0);
        Engine::GameObject* holder = Engine::GameObject::Create("Notifications");
        // Without this the holder would go with the scene, and the test could not tell whether the
        // toast survives a scene change.
        Engine::GameObject::DontDestroyOnLoad(holder);
        toasts = holder->AddComponent<NotificationsController>();
        Engine::Runtime::Step(1.0 / 30);
    }
    void TearDown() override {
        Engine::Runtime::ResetForTests();
        Engine::SceneManager::ClearRegistry();
        ProfileFixture::TearDown();
    }

    NotificationsController* toasts = nullptr;
};

// A save that fails only in the log leaves the player believing the race's coins are kept.
TEST_F(SaveFailedToastTest, AFailedSaveShowsOneToastWithTheReasonUntilProgressIsSaved) {
    UserData::Initialize();
    // The save breaks off at its flush stage, which is why the reason checked below has to mention
    // flushing.
    Engine::SetAtomicWriteFailpoint([](std::string_view stage) { return stage == "flush"; });
    UserData::AddFunds(10);
    // The second save fails for the same reason and must not add a second toast.
    UserData::AddFunds(10);
    ASSERT_EQ(toasts->Notifications().size(), 1u);
    EXPECT_EQ(toasts->Notifications()[0].message, "Progress could not be saved: " + UserData::LastSaveError());
    EXPECT_NE(UserData::LastSaveError().find("flushing"), std::string::npos) << UserData::LastSaveError();

    // The next screen still says so while the progress is unsaved.
    Engine::SceneManager::LoadScene(1);
    Engine::Runtime::Step(1.0 / 30);
    ASSERT_EQ(toasts->Notifications().size(), 1u);

    // An empty function takes the failpoint away, so the next AddFunds saves. The toast is then
    // expected to leave with the scene change that follows.
    Engine::SetAtomicWriteFailpoint({});
    UserData::AddFunds(10);
    Engine::SceneManager::LoadScene(0);
    // It slides out first.
    for (int i = 0; i < 18; ++i) Engine::Runtime::Step(1.0 / 30);
    // 18 frames of 1/30 s make 0.6 s, a little more than the half second of the slide.
    EXPECT_TRUE(toasts->Notifications().empty());
}

// Toasts drawn: the persistent canvas and template, touched through the event system.
class ToastsTest : public EngineTest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Engine::SceneManager::RegisterScene(1, "Next", {});
        Engine::GameObject* holder = Engine::GameObject::Create("Persistent Services");
        Engine::GameObject::DontDestroyOnLoad(holder);
        toasts = holder->AddComponent<NotificationsController>();
        // Gives the controller the canvas and template it draws with. The views that Height and
        // PixelOf read exist only after this.
        BuildNotificationsView(*toasts);
        Frames(1);
    }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 100.0 + 0.5), 0.01); }
    float Height(size_t i) const { return toasts->Notifications()[i].view.Get()->anchoredPosition.y; }
    // Takes the middle of the toast in canvas units and turns it into window pixels, the units Tap
    // works in. The toast must still be in the list and have its view.
    Engine::Vector2 PixelOf(size_t i) const {
        Engine::RectTransform* rt = toasts->Notifications()[i].view.Get();
        return rt->gameObject()->GetComponentInParent<Engine::Canvas>()->CanvasToScreen(rt->CanvasRect().center());
    }

    NotificationsController* toasts = nullptr;
};

TEST_F(ToastsTest, ThreeToastsStackAndCloseUpWhenTheFirstLeaves) {
    toasts->Spawn("one", false, 1.0f);
    toasts->Spawn("two");
    toasts->Spawn("three");
    Seconds(0.5);
    ASSERT_EQ(toasts->Notifications().size(), 3u);
    for (size_t k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(Height(k), toasts->SlotHeight(static_cast<int>(k))) << k;
    // The first stays 1 s after its slide-in, then takes 0.5 s to go.
    Seconds(1.55);
    ASSERT_EQ(toasts->Notifications().size(), 2u);
    EXPECT_EQ(toasts->Notifications()[0].message, "two");
    // Time for the two that are left to move down one slot each.
    Seconds(0.2);
    for (size_t k = 0; k < 2; ++k) EXPECT_FLOAT_EQ(Height(k), toasts->SlotHeight(static_cast<int>(k))) << k;
    EXPECT_EQ(toasts->NotificationsCount(), 2);
}

// A toast tapped twice, and then its own timer running out, is removed once: the count of live toasts
// stays the number on screen, so the next toast takes the right slot.
TEST_F(ToastsTest, ATappedToastIsRemovedOnce) {
    // The arguments are the text, whether the colours are inverted, and the seconds it stays after
    // sliding in.
    toasts->Spawn("tapped", false, 1.0f);
    toasts->Spawn("stays", false, 10.0f);
    Seconds(0.5);
    const Engine::Vector2 at = PixelOf(0);
    Tap(at);
    // The second tap lands while the toast is already on its way out.
    Tap(at);
    Seconds(0.5);
    ASSERT_EQ(toasts->Notifications().size(), 1u);
    EXPECT_EQ(toasts->Notifications()[0].message, "stays");
    // Runs well past the second the tapped toast was given, so its own timer has had its chance to
    // remove it again.
    Seconds(2.0);
    EXPECT_EQ(toasts->NotificationsCount(), 1);
    toasts->Spawn("next");
    Seconds(0.5);
    // One toast is up, so the new one belongs in slot 1. Had the removal been counted twice, the
    // count would be 0 and it would land on top of the toast in slot 0.
    EXPECT_FLOAT_EQ(Height(1), toasts->SlotHeight(1));
}

TEST_F(ToastsTest, AnotherSceneSlidesEveryToastAwayEvenWhileTheGameIsFrozen) {
    // With game time stopped, the slides below can only finish if they run on unscaled time.
    Engine::Time::SetTimeScale(0.0f);
    // Thirty seconds is far longer than the test runs, so only the scene change can be what
    // removes them.
    toasts->Spawn("one", false, 30.0f);
    toasts->Spawn("two", false, 30.0f);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(Height(1), toasts->SlotHeight(1));
    Engine::SceneManager::LoadScene(1);
    Seconds(0.25);
    // Halfway through the slide the toast is above its slot: toasts leave upwards.
    EXPECT_GT(Height(0), toasts->SlotHeight(0));
    Seconds(0.3);
    EXPECT_TRUE(toasts->Notifications().empty());
    EXPECT_EQ(toasts->NotificationsCount(), 0);
    // The time scale is global and would otherwise stay at zero after this test.
    Engine::Time::SetTimeScale(1.0f);
}

TEST_F(ToastsTest, AnInvertedToastTakesTheOppositeColoursAndStaysItsTime) {
    toasts->Spawn("Sign-in failed", true, 3.0f);
    Seconds(0.5);
    Engine::GameObject* view = toasts->Notifications()[0].view.Get()->gameObject();
    const Engine::Color panel = view->GetComponent<Engine::Image>()->color;
    // Each colour channel becomes one minus the theme's value, but alpha does not follow that
    // rule: the panel ends fully opaque.
    EXPECT_NEAR(panel.r, 1.0f - UiTheme::kPanel.r, 1e-6f);
    EXPECT_NEAR(panel.b, 1.0f - UiTheme::kPanel.b, 1e-6f);
    EXPECT_EQ(panel.a, 1.0f);
    EXPECT_EQ(view->GetComponentInChildren<Engine::Text>()->color, (Engine::Color{0, 0, 0, 1}));
    EXPECT_EQ(view->GetComponentInChildren<Engine::Text>()->text, "Sign-in failed");
    // 3.4 s after the spawn, just short of the 3.5 s at which it starts to leave (0.5 s in plus 3
    // s shown). The next wait ends at 4.1 s, past the 4.0 s when it is gone.
    Seconds(2.9);
    EXPECT_FLOAT_EQ(Height(0), toasts->SlotHeight(0));
    Seconds(0.7);
    EXPECT_TRUE(toasts->Notifications().empty());
}

}  // namespace
}  // namespace Korvane
