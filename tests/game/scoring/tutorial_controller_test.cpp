/*
 * Plays the first-race tutorial as a player would, through the gas input and the panels' buttons,
 * and watches its step, its panels, the time scale and the stored key. The steps run from Gas to
 * PerfectStart to PerfectGearUp to None while the time scale stays at 0. Leaving the last panel
 * stores 1 and lets time run, and from there the race can reach Playing. The key outlives a race,
 * so it has to be set before the race that is meant to read it.
 */
#include "game/scoring/tutorial_controller.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/storage/settings_store.h"
#include "engine/ui/button.h"
#include "game/hud/gameplay_input.h"
#include "tests/game/flow/race_test_support.h"

namespace Korvane {
namespace {

class TutorialControllerTest : public RaceTest::RaceFixture {
protected:
    // The first race of a player whose store holds `stored` under the key (nothing when empty).
    TutorialController* StartFirstRace(std::optional<int> stored = std::nullopt, GameMode mode = GameMode::NormalDrive) {
        // The key is settled before the race starts, because the tutorial is expected to have
        // decided whether to launch by the time this returns. Deleting it first makes nullopt mean
        // a store without the key, a different case from a stored 0.
        Engine::Settings().DeleteKey(TutorialController::IsTutorialDoneKey);
        if (stored) Engine::Settings().SetInt(TutorialController::IsTutorialDoneKey, *stored);
        StartRace(mode);
        Frames(3);
        return TutorialController::Instance();
    }

    static bool Shown(const std::string& path) { return Engine::GameObject::Find(path) != nullptr; }
    // A failed ASSERT returns from this helper, not from the test that called it, so after a
    // missing button the test carries on with the failure recorded.
    static void Click(const std::string& path) {
        Engine::GameObject* go = Engine::GameObject::Find(path);
        ASSERT_NE(go, nullptr) << path;
        Engine::Button* button = go->GetComponent<Engine::Button>();
        ASSERT_NE(button, nullptr) << path;
        button->Click();
    }
    // -1 stands for a missing key, which keeps that case apart from the 0 and 1 the tests store.
    static int StoredKey() { return Engine::Settings().GetInt(TutorialController::IsTutorialDoneKey, -1); }
};

TEST_F(TutorialControllerTest, LaunchesUnlessTheKeyHoldsOne) {
    const struct {
        std::optional<int> stored;
        bool launches;
    } cases[] = {{std::nullopt, true}, {0, true}, {1, false}};
    for (const auto& c : cases) {
        // SetUp and TearDown are called by hand so that no case inherits the race or the tutorial
        // of the one before it.
        SetUp();
        TutorialController* tutorial = StartFirstRace(c.stored);
        ASSERT_NE(tutorial, nullptr);
        EXPECT_EQ(tutorial->WasLaunched(), c.launches);
        EXPECT_EQ(tutorial->CurrentStep(), c.launches ? TutorialSteps::Gas : TutorialSteps::None);
        EXPECT_EQ(Engine::Time::timeScale(), c.launches ? 0.0f : 1.0f);
        EXPECT_EQ(Shown("UI/Tutorial"), c.launches);
        EXPECT_EQ(Shown("UI/Tutorial/GasPanel/OkButton"), c.launches);
        // The launched cases stand still at time scale 0, so running on to Playing is tried just
        // for the case without a tutorial.
        if (!c.launches) {
            RunToPlaying();
            EXPECT_FALSE(Shown("UI/Tutorial"));
        }
        TearDown();
    }
}

TEST_F(TutorialControllerTest, FreezesOnTheGasPanelThenGasAndTheTwoButtonsLetTheCountdownRun) {
    TutorialController* tutorial = StartFirstRace();
    const float frozenAt = Engine::Time::time();
    // Frames still pass while the time scale is 0, so the player waits ten seconds and neither the
    // game time nor the intro moves.
    Seconds(10.0);
    EXPECT_EQ(Race()->CurrentGameState(), GameState::IntroCinematic);
    EXPECT_EQ(Engine::Time::time(), frozenAt);
    EXPECT_TRUE(Shown("UI/Tutorial/GasPanel"));
    EXPECT_FALSE(Shown("UI/Tutorial/PerfectStartPanel"));

    GameplayInput::Instance()->PressGas(true);
    EXPECT_EQ(tutorial->CurrentStep(), TutorialSteps::PerfectStart);
    EXPECT_FALSE(Shown("UI/Tutorial/GasPanel"));
    EXPECT_TRUE(Shown("UI/Tutorial/PerfectStartPanel"));
    // Pressing the gas again is only the gas now.
    GameplayInput::Instance()->PressGas(false);
    GameplayInput::Instance()->PressGas(true);
    EXPECT_EQ(tutorial->CurrentStep(), TutorialSteps::PerfectStart);
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);

    Click("UI/Tutorial/PerfectStartPanel/OkButton");
    EXPECT_EQ(tutorial->CurrentStep(), TutorialSteps::PerfectGearUp);
    EXPECT_TRUE(Shown("UI/Tutorial/PerfectGearUpPanel"));
    // The key is still missing after two of the three panels, so a player who quits here gets the
    // tutorial again in the next race.
    EXPECT_EQ(StoredKey(), -1);
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);

    Click("UI/Tutorial/PerfectGearUpPanel/OkButton");
    EXPECT_EQ(tutorial->CurrentStep(), TutorialSteps::None);
    EXPECT_FALSE(Shown("UI/Tutorial"));
    EXPECT_EQ(StoredKey(), 1);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    RunToPlaying();
}

TEST_F(TutorialControllerTest, TheGasPanelsButtonAlsoMovesOn) {
    TutorialController* tutorial = StartFirstRace();
    Click("UI/Tutorial/GasPanel/OkButton");
    EXPECT_EQ(tutorial->CurrentStep(), TutorialSteps::PerfectStart);
    // Its gas subscription went with the step.
    GameplayInput::Instance()->PressGas(true);
    EXPECT_EQ(tutorial->CurrentStep(), TutorialSteps::PerfectStart);
}

TEST_F(TutorialControllerTest, TheNextRaceStartsWithoutIt) {
    StartFirstRace();
    Click("UI/Tutorial/GasPanel/OkButton");
    Click("UI/Tutorial/PerfectStartPanel/OkButton");
    Click("UI/Tutorial/PerfectGearUpPanel/OkButton");
    RunToPlaying();
    // A replay: the race scene again, with the same car.
    Engine::SceneManager::LoadScene(static_cast<int>(ScenesId::Game));
    Frames(3);
    // The 1 stored by the last click carries over into the reloaded scene and keeps the tutorial
    // from launching.
    EXPECT_FALSE(TutorialController::Instance()->WasLaunched());
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    RunToPlaying();
}

TEST_F(TutorialControllerTest, EnteringPlayingCompletesItAgainAndDropsTheSubscription) {
    StartFirstRace();
    Click("UI/Tutorial/GasPanel/OkButton");
    Click("UI/Tutorial/PerfectStartPanel/OkButton");
    Click("UI/Tutorial/PerfectGearUpPanel/OkButton");
    // With the key removed after the tutorial has stored it, a 1 found later must come from a
    // second write when the race enters Playing.
    Engine::Settings().DeleteKey(TutorialController::IsTutorialDoneKey);
    // Counted after the last panel and before Playing, so the drop by one belongs to a listener
    // that leaves on the state change and not on the click.
    const size_t listeners = GameplayController::OnGameStateChanged.Count();
    RunToPlaying();
    EXPECT_EQ(StoredKey(), 1);
    EXPECT_EQ(GameplayController::OnGameStateChanged.Count(), listeners - 1);
}

TEST_F(TutorialControllerTest, DestroyedMidwayItDropsItsSubscriptions) {
    TutorialController* tutorial = StartFirstRace();
    const size_t listeners = GameplayController::OnGameStateChanged.Count();
    Engine::Object::Destroy(tutorial->gameObject());
    // The frame gives the destruction time to be carried out before the listeners are counted.
    Frames(1);
    EXPECT_EQ(GameplayController::OnGameStateChanged.Count(), listeners - 1);
    // The gas no longer reaches a tutorial.
    GameplayInput::Instance()->PressGas(true);
    EXPECT_EQ(TutorialController::Instance(), nullptr);
}

TEST_F(TutorialControllerTest, PanelsCarryTheirTexts) {
    StartFirstRace();
    for (const char* panel : {"GasPanel", "PerfectStartPanel", "PerfectGearUpPanel"}) {
        Engine::GameObject* root = Engine::GameObject::Find("UI/Tutorial");
        ASSERT_NE(root, nullptr);
        // The search goes through the parent's transform because two of the panels are hidden
        // during the Gas step. GameObject::Find does not return a hidden panel, which is what
        // Shown relies on, while Transform::Find still reaches it.
        Engine::Transform* p = root->transform()->Find(panel);
        ASSERT_NE(p, nullptr) << panel;
        for (const char* part : {"Title", "Text", "OkButton/Label"}) {
            Engine::Transform* t = p->Find(part);
            ASSERT_NE(t, nullptr) << panel << "/" << part;
            auto* text = t->gameObject()->GetComponent<Engine::Text>();
            ASSERT_NE(text, nullptr) << panel << "/" << part;
            EXPECT_FALSE(text->text.empty()) << panel << "/" << part;
        }
    }
}

}  // namespace
}  // namespace Korvane
