/*
 * Checks how owning, giving back, unlocking and locking a road affect three things: the road's own
 * flags, the unlock list in UserData and the count of saves, with the data file read back where a
 * save is expected. Roads are built in memory on a freshly initialized profile, and a road's id is
 * its index in the unlock list. Save counts are compared as differences around a call. The
 * remaining tests read a road through its product and road interfaces, pin the defaults of a new
 * setup, and check that the chooser stores its config in StaticData.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "game/shared/static_data.h"
#include "game/world/choose_road_config_component.h"
#include "game/world/road_scriptable.h"
#include "tests/game/profile/profile_test_support.h"

namespace Korvane {
namespace {

class RoadScriptableTest : public ProfileTest::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        UserData::Initialize();
    }
    // Price, icon and description keep their defaults here; a test that needs one sets it on the
    // returned road.
    static std::shared_ptr<RoadScriptable> Road(RoadType id, bool openByDefault) {
        auto road = std::make_shared<RoadScriptable>();
        road->id = id;
        road->name = "Test Road";
        road->isOpenByDefault = openByDefault;
        return road;
    }
    // Read it before the call under test and compare the difference, since earlier steps and loop
    // passes add saves of their own.
    static int Saves() { return UserData::CurrentSaveState().saveCount; }
};

TEST_F(RoadScriptableTest, OwnOpensTheRoadWritesItsUnlockAndSavesOnce) {
    // The profile is not reset between passes, so each unlock stays in the list for the check
    // after the loop.
    for (RoadType id : {RoadType::Highway, RoadType::HighwayTwoLanes, RoadType::SingleLaneTwoLanes, RoadType::HighwayNight}) {
        SCOPED_TRACE(ToString(id));
        auto road = Road(id, false);
        const int saves = Saves();
        road->Own();

        EXPECT_TRUE(road->IsOpen());
        EXPECT_TRUE(road->IsOwned());
        EXPECT_EQ((*UserData::RoadsUnlocked)[static_cast<size_t>(id)], 1);
        EXPECT_EQ(Saves(), saves + 1);
        // On the device, not just in memory.
        const SaveState onDisk = ReadDataFile();
        // Stops the test here if the file holds no list, because the next line dereferences it.
        ASSERT_TRUE(onDisk.RoadsUnlocked);
        EXPECT_EQ((*onDisk.RoadsUnlocked)[static_cast<size_t>(id)], 1);
    }
    // All four passes have left their mark by now. The extra parentheses keep the macro from
    // splitting the braced list at its commas.
    EXPECT_EQ(*UserData::RoadsUnlocked, (std::vector<int>{1, 1, 1, 1}));
}

TEST_F(RoadScriptableTest, UnOwn) {
    struct Case {
        const char* what;
        bool openByDefault;
        bool open, owned;
        int unlocked;
        // Saves added by UnOwn alone; the one made by Own is counted before it.
        int saves;
    };
    // Both cases share index 3. The first ends with 0 there, so the 1 expected in the second must
    // have been written by Own and then left in place by UnOwn, which adds no save.
    for (Case c : {Case{"a bought road goes back to locked", false, false, false, 0, 1},
                   Case{"a road open by default stays open and owned", true, true, true, 1, 0}}) {
        SCOPED_TRACE(c.what);
        auto road = Road(RoadType::HighwayNight, c.openByDefault);
        road->Own();
        const int saves = Saves();
        road->UnOwn();

        EXPECT_EQ(road->IsOpen(), c.open);
        EXPECT_EQ(road->IsOwned(), c.owned);
        EXPECT_EQ((*UserData::RoadsUnlocked)[3], c.unlocked);
        EXPECT_EQ(Saves(), saves + c.saves);
        // The file is read only when UnOwn saved, as only then does it hold the locked state.
        if (c.saves > 0) {
            EXPECT_EQ((*ReadDataFile().RoadsUnlocked)[3], 0);
        }
    }
}

TEST_F(RoadScriptableTest, UnlockAndLockLeaveTheProfileAlone) {
    auto road = Road(RoadType::HighwayTwoLanes, false);
    const int saves = Saves();
    road->Unlock();
    EXPECT_TRUE(road->IsOpen());
    // Open and owned are separate states: Unlock opens the road for use without a purchase, so
    // nothing goes to the unlock list.
    EXPECT_FALSE(road->IsOwned());
    road->Lock();
    EXPECT_FALSE(road->IsOpen());
    EXPECT_EQ(Saves(), saves);
    EXPECT_EQ((*UserData::RoadsUnlocked)[1], 0);
}

TEST_F(RoadScriptableTest, AShortUnlockListIsReportedInsteadOfWrittenPast) {
    // Two entries cover ids 0 and 1, while HighwayNight needs index 3.
    UserData::RoadsUnlocked = std::make_shared<std::vector<int>>(2, 0);
    auto road = Road(RoadType::HighwayNight, false);
    const int saves = Saves();
    road->Own();
    // The road itself still becomes owned, but the list keeps its size and no save is made.
    EXPECT_TRUE(road->IsOwned());
    EXPECT_EQ(UserData::RoadsUnlocked->size(), 2u);
    EXPECT_EQ(Saves(), saves);
}

TEST_F(RoadScriptableTest, TheRoadIsABuyableProductWithoutADescription) {
    auto road = Road(RoadType::SingleLaneTwoLanes, true);
    road->price = 3000;
    road->icon = "Road Icon";
    // Read through the base reference, so the values must come out of the interface and not just
    // the public fields.
    const IBuyableProduct& product = *road;
    EXPECT_EQ(product.Name(), "Test Road");
    EXPECT_EQ(product.Price(), 3000);
    EXPECT_EQ(product.Icon(), "Road Icon");
    EXPECT_TRUE(product.IsOpenByDefault());
    EXPECT_TRUE(road->Description().empty());
    const IRoad& asRoad = *road;
    EXPECT_EQ(asRoad.Id(), RoadType::SingleLaneTwoLanes);
}

TEST(RoadScriptableSetupTest, ANewSetupHasTheDefaultsOfANewAsset) {
    const RoadScriptableSetup fresh;
    // The getters are called on the interface, while the values come from a setup on which nothing
    // was assigned.
    const IRoadSetup& s = fresh;
    EXPECT_FLOAT_EQ(s.MinCarSameLaneSpawnDelay(), 0.5f);
    EXPECT_FLOAT_EQ(s.MaxCarSameLaneSpawnDelay(), 1.0f);
    EXPECT_FLOAT_EQ(s.MinCarSameLaneTargetSpawnDelay(), 0.0f);
    EXPECT_FLOAT_EQ(s.MaxCarSameLaneTargetSpawnDelay(), 0.0f);
    EXPECT_FLOAT_EQ(s.MinCarOppositeLaneSpawnDelay(), 0.5f);
    EXPECT_FLOAT_EQ(s.MaxCarOppositeLaneSpawnDelay(), 1.0f);
    EXPECT_FLOAT_EQ(s.MinCarOppositeLaneTargetSpawnDelay(), 0.0f);
    EXPECT_FLOAT_EQ(s.MaxCarOppositeLaneTargetSpawnDelay(), 0.0f);
    EXPECT_FLOAT_EQ(s.StaticSpawnDuration(), 120.0f);
    EXPECT_FLOAT_EQ(s.SpawnChangingDuration(), 80.0f);
    EXPECT_FLOAT_EQ(s.SpawnZPosition(), 50.0f);
    EXPECT_FLOAT_EQ(s.MinZOffset(), 35.0f);
    EXPECT_FLOAT_EQ(s.MaxZOffset(), 50.0f);
    EXPECT_FLOAT_EQ(s.MinAutoChangeLaneDelay(), 8.0f);
    EXPECT_FLOAT_EQ(s.MaxAutoChangeLaneDelay(), 25.0f);
    EXPECT_FLOAT_EQ(s.SpeedMultiplier(), 1.0f);
    EXPECT_EQ(s.FogColor(), (Engine::Color{0, 0, 0, 0}));
    EXPECT_FLOAT_EQ(s.FogStart(), 5.1f);
    EXPECT_FLOAT_EQ(s.FogEnd(), 91.3f);
}

class ChooseRoadConfigComponentTest : public Testing::GameTest {};

TEST_F(ChooseRoadConfigComponentTest, StoresTheSetAsTheSelection) {
    auto* chooser = Engine::GameObject::Create("Chooser")->AddComponent<ChooseRoadConfigComponent>();
    auto config = std::make_shared<RoadScriptableConfig>();
    chooser->Choose(config);
    // Shared pointers compare by address, so the selection must be the very config passed in, not
    // an equal copy.
    EXPECT_EQ(StaticData::RoadConfig(), config);
}

}  // namespace
}  // namespace Korvane
