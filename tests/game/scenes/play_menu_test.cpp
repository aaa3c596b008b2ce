/*
 * Clicks through the play menu by object path: first a mode, then a road, with Back undoing one
 * step at a time. Choosing a mode stores it in StaticData and swaps the Modes panel for the Roads
 * panel. Roads that are not yet open carry a Locked mark, and clicking one the player cannot
 * afford flashes the balance instead of buying it.
 */
#include "game/scenes/play_menu.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "game/content/road_content.h"
#include "game/profile/user_data.h"
#include "game/shared/static_data.h"
#include "game/ui/ui_theme.h"
#include "tests/game/game_test.h"

namespace Korvane {
namespace {

// Builds the menu alone on a canvas, without the garage around it.
class PlayMenuTest : public Testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The profile and the road content are set up before the menu is built, since the menu
        // shows the balance and one entry per road.
        UserData::Initialize();
        BuildRoadContent();
        Engine::Scene& scene = *Engine::SceneManager::GetActiveScene();
        root = BuildPlayMenu(scene, UiTheme::MakeCanvas(scene, "MenuCanvas", 0)->gameObject());
    }
    static void Click(const char* path) {
        Engine::GameObject* go = Engine::GameObject::Find(path);
        // A failed ASSERT leaves only this helper; the test that called it carries on with its
        // next line.
        ASSERT_TRUE(go) << path;
        go->GetComponent<Engine::Button>()->Click();
    }
    // False for a path that does not exist as well as for a hidden object, so a false result is
    // only meaningful when the path is right. A parent that is off hides its children too.
    static bool Shown(const char* path) {
        Engine::GameObject* go = Engine::GameObject::Find(path);
        return go && go->activeInHierarchy();
    }
    Engine::GameObject* root = nullptr;
};

TEST_F(PlayMenuTest, ModesLeadToRoadsAndBackOutOfTheMenu) {
    EXPECT_TRUE(Shown("MenuCanvas/PlayMenu/Modes"));
    EXPECT_FALSE(Shown("MenuCanvas/PlayMenu/Roads"));
    Click("MenuCanvas/PlayMenu/Modes/TimeAttack");
    EXPECT_EQ(StaticData::CurrentGameMode(), GameMode::TimeAttack);
    EXPECT_TRUE(Shown("MenuCanvas/PlayMenu/Roads"));
    EXPECT_FALSE(Shown("MenuCanvas/PlayMenu/Modes"));
    EXPECT_FALSE(Shown("MenuCanvas/PlayMenu/Roads/Highway/Locked")) << "the first road is open by default";
    EXPECT_TRUE(Shown("MenuCanvas/PlayMenu/Roads/HighwayNight/Locked"));

    Click("MenuCanvas/PlayMenu/Back");
    EXPECT_TRUE(Shown("MenuCanvas/PlayMenu/Modes"));
    // On the first step there is nothing to go back to, so Back closes the whole menu by turning
    // its root off.
    Click("MenuCanvas/PlayMenu/Back");
    EXPECT_FALSE(root->activeSelf());
    root->SetActive(true);
    EXPECT_TRUE(Shown("MenuCanvas/PlayMenu/Modes")) << "the menu opens at its first step again";
}

TEST_F(PlayMenuTest, ARoadTooDearFlashesTheCoinBalance) {
    // More than nothing but below the road's price, so the click is refused for lack of funds.
    UserData::SetFunds(100);
    Click("MenuCanvas/PlayMenu/Modes/NormalDrive");
    // One step lets the menu write the balance into its label before it is read.
    Engine::Runtime::Step(0.02);
    auto* coins = Engine::GameObject::Find("MenuCanvas/PlayMenu/Coins/Value")->GetComponent<Engine::Text>();
    EXPECT_EQ(coins->text, "100");
    const Engine::Color before = coins->color;
    Click("MenuCanvas/PlayMenu/Roads/HighwayNight");
    // A tenth of a second in all, time for the colour change to become visible.
    for (int i = 0; i < 5; ++i) Engine::Runtime::Step(0.02);
    EXPECT_NE(coins->color, before) << "the balance turns to the danger colour";
    EXPECT_EQ(UserData::Funds(), 100);
    EXPECT_TRUE(Shown("MenuCanvas/PlayMenu/Roads/HighwayNight/Locked"));
}

}  // namespace
}  // namespace Korvane
