/*
 * Follows the choice of a road or terrain in the garage from the button press to the loaded race
 * scene. The fixture builds a picker with one widget for each road; the tests click those buttons
 * and then step the runtime to see whether the scene changes. A press on a locked road tries to
 * buy it, while a press on an open one stores the selection in StaticData and loads the race after
 * a delay. Results are read from the profile, the labels and locks, StaticData and the name of the
 * active scene.
 */
#include "game/garage/road_picker.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/garage/buyable_item_widget.h"
#include "game/garage/environment_picker.h"
#include "game/garage/game_mode_picker.h"
#include "game/shared/scene_names.h"
#include "game/shared/static_data.h"
#include "game/world/road_scriptable.h"
#include "tests/game/profile/profile_test_support.h"

namespace Korvane {
namespace {

class RoadPickerTest : public ProfileTest::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        UserData::Initialize();
        // The delayed load needs a registered race scene; it can stay empty, since the tests look
        // only at which scene is active.
        Engine::SceneManager::RegisterScene(static_cast<int>(ScenesId::Game), kGameSceneName, {});
    }

    static std::shared_ptr<RoadScriptable> Road(RoadType id, int32_t price, bool openByDefault) {
        auto road = std::make_shared<RoadScriptable>();
        road->id = id;
        road->name = std::string(ToString(id));
        road->price = price;
        road->isOpenByDefault = openByDefault;
        road->terrainType = TerrainType::farm;
        // Each road gets its own setup and config, so comparing them later tells which road was
        // stored, even though all roads here share one terrain.
        road->setup = std::make_shared<RoadScriptableSetup>();
        road->config = std::make_shared<RoadScriptableConfig>();
        return road;
    }

    // A picker with a plain widget per road: a name and price label, a lock and a button.
    RoadPicker* MakePicker(const std::vector<std::shared_ptr<RoadScriptable>>& roads) {
        Engine::GameObject* go = Engine::GameObject::Create("Roads");
        // Stays inactive until both lists are filled, so the picker never becomes active with a
        // road that has no widget. Road i belongs to widget i, so the two lists must keep the same
        // order.
        go->SetActive(false);
        auto* picker = go->AddComponent<RoadPicker>();
        picker->roads = roads;
        for (const auto& road : roads) {
            Engine::GameObject* item = Engine::GameObject::Create(road->name);
            item->SetParent(go, false);
            auto* widget = item->AddComponent<BuyableItemWidget>();
            widget->button = item->AddComponent<Engine::Button>();
            Engine::GameObject* name = Engine::GameObject::Create("Name");
            name->SetParent(item, false);
            widget->nameLabel = name->AddComponent<Engine::Text>();
            Engine::GameObject* price = Engine::GameObject::Create("Price");
            price->SetParent(item, false);
            widget->priceLabel = price->AddComponent<Engine::Text>();
            Engine::GameObject* lock = Engine::GameObject::Create("Lock");
            lock->SetParent(item, false);
            widget->lockedStuff = lock;
            picker->itemWidgets.emplace_back(widget);
        }
        go->SetActive(true);
        return picker;
    }
    // The index is the place in the list given to MakePicker, not the value of the RoadType.
    static BuyableItemWidget& Widget(RoadPicker* picker, size_t i) { return *picker->itemWidgets[i].Get(); }
    static std::string ActiveScene() { return Engine::SceneManager::GetActiveScene()->name(); }
    // Runs steps of 0.02 s. The added 0.5 rounds to the nearest count, 0.4 s giving 20.5 and so 20
    // steps; without it, a product just under a whole number would lose a step.
    static void RealSeconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 50.0 + 0.5); ++i) Engine::Runtime::Step(0.02);
    }
};

// The unlock list is indexed by the RoadType value and is set before the picker is made. The third
// road costs 3000 and is not open by default, so only that stored flag can hide its lock.
TEST_F(RoadPickerTest, WidgetsShowNamePriceAndLock) {
    (*UserData::RoadsUnlocked)[static_cast<size_t>(RoadType::SingleLaneTwoLanes)] = 1;
    RoadPicker* picker = MakePicker({Road(RoadType::Highway, 0, true), Road(RoadType::HighwayTwoLanes, 1500, false),
                                     Road(RoadType::SingleLaneTwoLanes, 3000, false)});
    EXPECT_EQ(Widget(picker, 1).NameLabel()->text, "HighwayTwoLanes");
    EXPECT_EQ(Widget(picker, 1).PriceLabel()->text, "1500");
    EXPECT_FALSE(Widget(picker, 0).LockedStuff()->activeSelf()) << "open by default, though never bought";
    EXPECT_TRUE(Widget(picker, 1).LockedStuff()->activeSelf());
    EXPECT_FALSE(Widget(picker, 2).LockedStuff()->activeSelf()) << "bought in an earlier run";
    EXPECT_TRUE(picker->roads[2]->IsOpen());
}

TEST_F(RoadPickerTest, ALockedRoadIsBoughtByTheFirstPressAndDrivenByTheNext) {
    UserData::SetFunds(2000);
    RoadPicker* picker = MakePicker({Road(RoadType::HighwayTwoLanes, 1500, false)});
    Widget(picker, 0).Button()->Click();
    EXPECT_EQ(UserData::Funds(), 500);
    // HighwayTwoLanes has slot 1 in the unlock list.
    EXPECT_EQ((*UserData::RoadsUnlocked)[1], 1);
    EXPECT_EQ(ReadDataFile().RoadsUnlocked->at(1), 1) << "the unlock is saved";
    EXPECT_FALSE(Widget(picker, 0).LockedStuff()->activeSelf());
    // Twice the half second that an open road takes to load, so a race started by this press would
    // have shown up by now.
    RealSeconds(1.0);
    EXPECT_EQ(ActiveScene(), "Test") << "buying does not start the race";

    Widget(picker, 0).Button()->Click();
    RealSeconds(1.0);
    EXPECT_EQ(ActiveScene(), kGameSceneName);
    EXPECT_EQ(StaticData::CurrentRoad(), RoadType::HighwayTwoLanes);
}

TEST_F(RoadPickerTest, TooFewCoinsLeaveTheRoadLocked) {
    // One coin short of the price.
    UserData::SetFunds(1499);
    RoadPicker* picker = MakePicker({Road(RoadType::HighwayTwoLanes, 1500, false)});
    Widget(picker, 0).Button()->Click();
    RealSeconds(1.0);
    EXPECT_EQ(UserData::Funds(), 1499);
    EXPECT_FALSE(picker->roads[0]->IsOpen());
    EXPECT_TRUE(Widget(picker, 0).LockedStuff()->activeSelf());
    EXPECT_EQ((*UserData::RoadsUnlocked)[1], 0);
    EXPECT_EQ(ActiveScene(), "Test");
}

TEST_F(RoadPickerTest, AnOpenRoadStoresItsSelectionAndLoadsTheRaceHalfASecondLater) {
    // Begins with time stopped, so the check for 1.0 further down proves that the press itself
    // sets the scale back.
    Engine::Time::SetTimeScale(0.0f);
    auto farm = Road(RoadType::HighwayTwoLanes, 0, true);
    RoadPicker* picker = MakePicker({Road(RoadType::Highway, 0, true), farm});
    GameModePicker::ChooseGameMode(static_cast<int>(GameMode::TimeAttack));
    GameModePicker::ChooseGameMode(static_cast<int>(GameMode::NormalDrive));
    Widget(picker, 1).Button()->Click();

    EXPECT_EQ(StaticData::RoadConfig(), farm->Config());
    EXPECT_EQ(StaticData::RoadSetup(), farm->Setup());
    EXPECT_EQ(StaticData::TerrainType, TerrainType::farm);
    EXPECT_EQ(StaticData::CurrentRoad(), RoadType::HighwayTwoLanes);
    EXPECT_EQ(StaticData::CurrentGameMode(), GameMode::NormalDrive) << "the mode chosen last";
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    // Both buttons are disabled, not just the pressed one, so no other road can be chosen while
    // the load is pending.
    for (size_t i = 0; i < 2; ++i) EXPECT_FALSE(Widget(picker, i).Button()->interactable) << i;
    // The two waits put the delay between 0.4 s and 0.6 s, so the test does not depend on the
    // exact frame of the load.
    RealSeconds(0.4);
    EXPECT_EQ(ActiveScene(), "Test");
    RealSeconds(0.2);
    EXPECT_EQ(ActiveScene(), kGameSceneName);
}

TEST_F(RoadPickerTest, TheEnvironmentPickerKeepsItsLoadingCanvasUpIntoTheRace) {
    Engine::GameObject* canvas = Engine::GameObject::Create("Loading Canvas");
    canvas->SetActive(false);
    auto* picker = Engine::GameObject::Create("Environment Picker")->AddComponent<EnvironmentPicker>();
    picker->loadingCanvas = canvas;
    // The argument is a TerrainType value, in spite of the method's name.
    picker->ChooseRoad(static_cast<int>(TerrainType::cityNight));
    EXPECT_EQ(StaticData::CurrentEnvironment(), TerrainType::cityNight);
    RealSeconds(0.6);
    EXPECT_EQ(ActiveScene(), kGameSceneName);
    // The canvas was created as an object of its own; finding it under the picker shows that it
    // was moved there and that both outlived the scene change.
    Engine::GameObject* kept = Engine::GameObject::Find("Environment Picker/Loading Canvas");
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->activeInHierarchy());
}

}  // namespace
}  // namespace Korvane
