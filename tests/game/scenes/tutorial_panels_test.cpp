/*
 * Plays the three tutorial panels in a started race and checks that each one animates in while
 * game time is frozen, and that a tap on its button leads to the next step. The fixture installs a
 * runtime hook that feeds input to the event system, so a simulated finger only reaches a button
 * when frames run. The stored done key is deleted before the race starts, so the tutorial begins
 * afresh whatever was saved.
 */
#include "game/scenes/tutorial_panels.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/storage/settings_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/scoring/tutorial_controller.h"
#include "tests/game/flow/race_test_support.h"

namespace Korvane {
namespace {

class TutorialPanelsTest : public RaceTest::RaceFixture {
protected:
    void SetUp() override {
        RaceFixture::SetUp();
        Engine::Input::Reset();
        Engine::EventSystem::Reset();
        // BeginFrame goes first, so Process works with the finger state of the current frame.
        Engine::Runtime::SetInputHook([] {
            Engine::Input::BeginFrame();
            Engine::EventSystem::Process();
        });
        Engine::Settings().DeleteKey(TutorialController::IsTutorialDoneKey);
        StartRace(GameMode::NormalDrive);
        Frames(1);
    }
    void TearDown() override {
        Engine::Input::Reset();
        Engine::EventSystem::Reset();
        RaceFixture::TearDown();
    }
    // A tap of a finger at the middle of what lies at `path`, in window pixels.
    void TapAt(const std::string& path) {
        Engine::GameObject* go = Engine::GameObject::Find(path);
        ASSERT_NE(go, nullptr) << path;
        auto* rt = go->GetComponent<Engine::RectTransform>();
        const Engine::Vector2 pixel = go->GetComponentInParent<Engine::Canvas>()->CanvasToScreen(rt->CanvasRect().center());
        Engine::Input::FingerDown(0, pixel);
        // Down and up fall in separate frames, so the event system meets a press and then a
        // release.
        Frames(1);
        Engine::Input::FingerUp(0, pixel);
        Frames(1);
    }
};

TEST_F(TutorialPanelsTest, EachPanelRisesAndFadesInWhileTheRaceIsFrozenAndATapOnItsButtonMovesOn) {
    const struct {
        const char* panel;
        TutorialSteps next;
    } steps[] = {{"UI/Tutorial/GasPanel", TutorialSteps::PerfectStart},
                 {"UI/Tutorial/PerfectStartPanel", TutorialSteps::PerfectGearUp},
                 {"UI/Tutorial/PerfectGearUpPanel", TutorialSteps::None}};
    // The tap that ends one pass opens the panel of the next, so the table must keep the order of
    // the tutorial steps.
    for (const auto& step : steps) {
        Engine::GameObject* panel = Engine::GameObject::Find(step.panel);
        ASSERT_NE(panel, nullptr) << step.panel;
        auto* card = panel->GetComponent<Engine::Image>();
        auto* rect = panel->GetComponent<Engine::RectTransform>();
        EXPECT_LT(card->color.a, 1.0f) << step.panel;
        EXPECT_LT(rect->anchoredPosition.y, 0.0f) << step.panel;
        EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
        // The time scale is 0 here, so the rise and fade can finish only on unscaled time.
        Frames(30);
        EXPECT_FLOAT_EQ(card->color.a, 1.0f) << step.panel;
        EXPECT_EQ(rect->anchoredPosition, (Engine::Vector2{0, 0})) << step.panel;
        ASSERT_NE(Engine::GameObject::Find(std::string(step.panel) + "/Picture"), nullptr);

        TapAt(std::string(step.panel) + "/OkButton");
        EXPECT_EQ(TutorialController::Instance()->CurrentStep(), step.next) << step.panel;
    }
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(Engine::GameObject::Find("UI/Tutorial"), nullptr);
}

}  // namespace
}  // namespace Korvane
