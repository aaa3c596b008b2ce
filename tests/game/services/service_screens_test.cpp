// The leaderboard and achievements screens: what they list and how they close.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/scenes/scene_registry.h"
#include "game/services/game_services_controller.h"
#include "game/shared/scene_names.h"
#include "tests/game/game_test.h"

namespace Korvane {
namespace {

// Loads the screens from the registered game scenes and reads them back by object path, so
// renaming an object in those scenes breaks these lookups.
class ServiceScreensTest : public Testing::GameTest {
protected:
    // The settings are filled before Initialize, and the delay of 0 lets the sign-in end inside
    // it, so callers can post and unlock right away. Rival scores fall by one from 1000, so twelve
    // rivals run down to 989 in the order of their index.
    GameServicesController* SignedIn(int rivals) {
        RegisterGameScenes();
        auto* services = Engine::GameObject::Create("Services")->AddComponent<GameServicesController>();
        services->settings.signInDelaySeconds = 0.0f;
        for (int i = 0; i < rivals; ++i) services->settings.rivals.push_back({"Rival " + std::to_string(i), 1000 - i, false});
        services->settings.achievements = {{"a", "First", "one"}, {"b", "Second", "two"}};
        services->Initialize();
        return services;
    }
    // Gives null when the screen is not there, so tests assert on the result before they read
    // rows.
    static Engine::Transform* Content(const std::string& canvas) {
        Engine::GameObject* go = Engine::GameObject::Find(canvas + "/Panel/List/Content");
        return go ? go->transform() : nullptr;
    }
    // The cell must exist and carry a Text component, as neither lookup is checked.
    static std::string Text(Engine::Transform* row, const char* cell) {
        return row->Find(cell)->gameObject()->GetComponent<Engine::Text>()->text;
    }
};

TEST_F(ServiceScreensTest, ALongBoardShowsItsTopAndThePlayersOwnRowLast) {
    GameServicesController* services = SignedIn(12);
    // 5 lies below the twelve rivals, so the player ranks 13th. The board lists ranks 1 to 8 and
    // adds the player's own row, nine rows in total.
    services->PostScore(5);
    services->ShowLeaderboardsUI();
    Frames(3);
    Engine::Transform* content = Content("LeaderboardScreen");
    ASSERT_NE(content, nullptr);
    ASSERT_EQ(content->childCount(), 9);
    EXPECT_EQ(Text(content->GetChild(0), "Rank"), "1");
    EXPECT_EQ(Text(content->GetChild(7), "Rank"), "8");
    EXPECT_EQ(Text(content->GetChild(8), "Rank"), "13");
    EXPECT_EQ(Text(content->GetChild(8), "Name"), "You");
}

TEST_F(ServiceScreensTest, AchievementsShowWhatIsUnlockedAndTheScreenCloses) {
    GameServicesController* services = SignedIn(0);
    // Unlocking the second of two achievements shows that the state follows the id and not the
    // position in the list.
    services->UnlockAchievement("b");
    services->ShowAchievementsUI();
    Frames(3);
    Engine::Transform* content = Content("AchievementsScreen");
    ASSERT_NE(content, nullptr);
    ASSERT_EQ(content->childCount(), 2);
    EXPECT_EQ(Text(content->GetChild(0), "State"), "Locked");
    EXPECT_EQ(Text(content->GetChild(1), "State"), "Unlocked");

    Engine::GameObject::Find("AchievementsScreen/Panel/Close")->GetComponent<Engine::Button>()->Click();
    Frames(3);
    EXPECT_EQ(Engine::SceneManager::GetSceneByName(kAchievementsSceneName), nullptr);
}

}  // namespace
}  // namespace Korvane
