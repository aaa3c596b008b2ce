// Shared by the profile tests: a rich profile, member-for-member comparison, and a fixture with its own
// data folder and settings store.
#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/settings_store.h"
#include "game/profile/save_file.h"
#include "game/profile/save_state.h"
#include "game/profile/user_data.h"
#include "tests/engine/storage/storage_test_support.h"
#include "tests/game/game_test.h"

namespace Korvane::ProfileTest {

// The five levels count up from the given one, so two members swapped while writing or reading
// show up: level 10 gives 10, 11, 12, 13 and 14.
inline std::shared_ptr<UserCarData> Car(std::string id, int level, std::vector<uint16_t> bought, Engine::Vector3 color,
                                        uint16_t paint, uint16_t wheels, std::string material) {
    auto car = std::make_shared<UserCarData>(std::move(id));
    car->baseMaterial = std::move(material);
    car->BuyedTuningIds = std::move(bought);
    car->EngineUpgradeLevel = level;
    car->AccelerationUpgradeLevel = level + 1;
    car->TopSpeedUpgradeLevel = level + 2;
    car->HandlingUpgradeLevel = level + 3;
    car->BrakingPowerUpgradeLevel = level + 4;
    car->Color = color;
    car->CurrentPaintTuning = paint;
    car->CurrentWheels = wheels;
    return car;
}

// Several cars with levels, tunings, colours and bought ids; numbers of several digits, so a cut one shows.
inline SaveState FullProfile() {
    // The values differ from those of a new record, which has count 1, steering 1, zero funds and
    // automatic gears off. A member that is dropped therefore cannot pass as read.
    SaveState state;
    state.saveCount = 123;
    state.steering = 0;
    state.funds = EncodeFunds(987654);
    state.autoGears = true;
    state.carData = {
        Car("first", 10, {1, 2, 8, 25}, {0.5f, 1.0f, 0.1f}, 25, 8, "Matte Black"),
        Car("second", 0, {}, {0.123456789f, 0.0f, 1.0f / 3.0f}, 0, 0, ""),
        Car("third", 21, {3, 17, 24}, {1.0f, 0.25f, 0.75f}, 3, 24, "Grüße \"quoted\""),
    };
    // The lists and cars are held by shared pointers. Each call builds its own, so a test that
    // changes one does not alter the expected values another call returns.
    state.RoadsUnlocked = std::make_shared<std::vector<int>>(std::vector<int>{1, 0, 1, 0});
    state.SpinCarsUnlocked = std::make_shared<std::vector<int>>(std::vector<int>{12, 3, 45});
    return state;
}

// Colours are compared exactly, without a tolerance: the text written for a float must read back
// to the same float, even for 1/3.
inline void ExpectSameCar(const UserCarData& got, const UserCarData& want) {
    EXPECT_EQ(got.id, want.id);
    EXPECT_EQ(got.baseMaterial, want.baseMaterial);
    EXPECT_EQ(got.BuyedTuningIds, want.BuyedTuningIds);
    EXPECT_EQ(got.EngineUpgradeLevel, want.EngineUpgradeLevel);
    EXPECT_EQ(got.AccelerationUpgradeLevel, want.AccelerationUpgradeLevel);
    EXPECT_EQ(got.TopSpeedUpgradeLevel, want.TopSpeedUpgradeLevel);
    EXPECT_EQ(got.HandlingUpgradeLevel, want.HandlingUpgradeLevel);
    EXPECT_EQ(got.BrakingPowerUpgradeLevel, want.BrakingPowerUpgradeLevel);
    EXPECT_EQ(got.Color.x, want.Color.x);
    EXPECT_EQ(got.Color.y, want.Color.y);
    EXPECT_EQ(got.Color.z, want.Color.z);
    EXPECT_EQ(got.CurrentPaintTuning, want.CurrentPaintTuning);
    EXPECT_EQ(got.CurrentWheels, want.CurrentWheels);
}

inline void ExpectSameList(const std::shared_ptr<std::vector<int>>& got, const std::shared_ptr<std::vector<int>>& want) {
    // A null list and an empty one count as different, since null stands for a member the file did
    // not have. The check also guards the dereference of want below.
    ASSERT_EQ(got == nullptr, want == nullptr);
    if (got) {
        EXPECT_EQ(*got, *want);
    }
}

inline void ExpectSameProfile(const SaveState& got, const SaveState& want) {
    EXPECT_EQ(got.saveCount, want.saveCount);
    EXPECT_EQ(got.steering, want.steering);
    EXPECT_EQ(got.funds, want.funds);
    EXPECT_EQ(got.autoGears, want.autoGears);
    // The sizes must match before the loop indexes both lists. A failed ASSERT leaves just this
    // helper, and the calling test goes on.
    ASSERT_EQ(got.carData.size(), want.carData.size());
    for (size_t i = 0; i < got.carData.size(); ++i) ExpectSameCar(*got.carData[i], *want.carData[i]);
    ExpectSameList(got.RoadsUnlocked, want.RoadsUnlocked);
    ExpectSameList(got.SpinCarsUnlocked, want.SpinCarsUnlocked);
}

// Each test gets its own data folder and settings store; Restart() is the next run of the game on them.
class ProfileFixture : public Testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The quality level is static and outlasts a test, so each one starts from a known level
        // and can tell whether the profile changed it.
        Engine::Application::SetQualityLevel(0);
    }
    void TearDown() override {
        // The failpoint is global too. Left set, it would make the saves of the following tests
        // fail.
        Engine::SetAtomicWriteFailpoint({});
        GameTest::TearDown();
    }

    // Quitting saves the store's pending changes, as the store's owner does at exit.
    void Restart() {
        Engine::Settings().Save();
        // The store and the profile are both dropped, in this order, so that the next Initialize
        // takes its values from the files and not from memory.
        Engine::ResetSettingsForTests(SettingsPath());
        UserData::ResetForTests();
    }

    std::string SettingsPath() const { return folder / "settings.json"; }
    std::string DataPath() const { return folder / "data.json"; }
    std::string DataFile() const { return Engine::StorageTest::ReadOrEmpty(DataPath()); }
    void WriteDataFile(const std::string& text) const { Engine::StorageTest::WriteRaw(DataPath(), text); }
    SaveState ReadDataFile() const {
        SaveState state;
        std::string error;
        // A file that does not parse whole fails the test here, but the caller still gets the
        // members that could be read.
        EXPECT_TRUE(ParseSaveState(DataFile(), state, error)) << error;
        return state;
    }
    // Files the profile moved aside, by name.
    std::vector<std::string> KeptAside() const {
        // The names keep the order in which Entries() gives them. An empty result is how the tests
        // show that a file was not treated as damaged.
        std::vector<std::string> names;
        for (const auto& name : folder.Entries())
            if (name.starts_with("data.json.corrupt-")) names.push_back(name);
        return names;
    }

};

}  // namespace Korvane::ProfileTest
