// The shared tuning values a cold start begins from, and the record table of the game modes.
#include <gtest/gtest.h>

#include "game/profile/game_modes_extensions.h"
#include "game/shared/static_data.h"
#include "game/world/road_interfaces.h"
#include "game/profile/user_data.h"

namespace Korvane {
namespace {

// The values under test are static and outlive a test. Resetting them on both sides keeps the
// result independent of the order in which tests run.
class StaticDataTest : public ::testing::Test {
protected:
    void SetUp() override { StaticData::ResetForTests(); }
    void TearDown() override {
        StaticData::ResetForTests();
        // Records belong to UserData, so they are cleared by direct assignment; the record test
        // overwrites them.
        UserData::Records = {0, 0, 0};
    }
};

TEST_F(StaticDataTest, ColdStartValues) {
    EXPECT_EQ(StaticData::materialsPath, "Materials Collection");
    EXPECT_EQ(StaticData::segmentsPath, "Road Segments");
    EXPECT_EQ(StaticData::segmentsPathCity, "Road Segments Night");
    // Lane offsets are multiplied by this: 0.5 gives x = 1.8 and 1.5 gives x = 5.4, the positions
    // the traffic tests use.
    EXPECT_FLOAT_EQ(StaticData::laneSize, 3.6f);
    EXPECT_FLOAT_EQ(StaticData::steeringSensitivity, 10.0f);
    EXPECT_FLOAT_EQ(StaticData::sameLaneSpawnFrequency, 1.0f);
    EXPECT_FLOAT_EQ(StaticData::oppositeLaneSpawnFrequency, 1.0f);
    EXPECT_FLOAT_EQ(StaticData::steeringDeadzone, 2.0f);
    EXPECT_FLOAT_EQ(StaticData::steeringMaxTilt, 60.0f);
    EXPECT_FLOAT_EQ(StaticData::steeringLinearity, 1.0f);
    EXPECT_FLOAT_EQ(StaticData::steeringAdjustmentSpeed, 3.0f);
    EXPECT_FLOAT_EQ(StaticData::steeringMaxRotateButtons, 0.7f);
    EXPECT_FALSE(StaticData::disableDeath);
    EXPECT_FLOAT_EQ(StaticData::airDrag, 0.03f);
    EXPECT_FLOAT_EQ(StaticData::MinSameLaneCarSpawnDelay, 0.1f);
    EXPECT_FLOAT_EQ(StaticData::MaxSameLaneCarSpawnDelay, 1.5f);
    EXPECT_FLOAT_EQ(StaticData::MinOppositeLaneCarSpawnDelay, 0.1f);
    EXPECT_FLOAT_EQ(StaticData::MaxOppositeLaneCarSpawnDelay, 1.5f);
    EXPECT_FLOAT_EQ(StaticData::SpawnZOffset, 50.0f);
}

// A race started without the menu sees these.
TEST_F(StaticDataTest, SelectionsStartEmpty) {
    EXPECT_EQ(StaticData::CurrentGameMode(), GameMode::FreeRoaming);
    EXPECT_EQ(StaticData::CurrentRoad(), RoadType::Highway);
    EXPECT_EQ(StaticData::TerrainType, TerrainType::desert);
    EXPECT_EQ(StaticData::CurrentEnvironment(), TerrainType::desert);
    // Mode, road and scenery start with usable values, but these two start null, so code that runs
    // without the menu has to cope with that.
    EXPECT_EQ(StaticData::RoadConfig(), nullptr);
    EXPECT_EQ(StaticData::RoadSetup(), nullptr);
    EXPECT_FALSE(StaticData::IsLaunched);
}

TEST_F(StaticDataTest, TheTwoSceneryPickersHaveSeparateSlots) {
    // A different value goes into each slot; equal ones would hide shared storage.
    StaticData::TerrainType = TerrainType::cityNight;
    EXPECT_EQ(StaticData::CurrentEnvironment(), TerrainType::desert);
    StaticData::SetCurrentEnvironment(TerrainType::farm);
    EXPECT_EQ(StaticData::TerrainType, TerrainType::cityNight);
}

TEST_F(StaticDataTest, RecordOfOneModeLeavesTheOthers) {
    // Three distinct numbers make a write to the wrong slot visible.
    UserData::Records = {11, 22, 33};
    GameModesExtensions::SetRecord(GameMode::TimeAttack, 1234);
    EXPECT_EQ(GameModesExtensions::GetRecord(GameMode::TimeAttack), 1234);
    EXPECT_EQ(GameModesExtensions::GetRecord(GameMode::FreeRoaming), 11);
    EXPECT_EQ(GameModesExtensions::GetRecord(GameMode::NormalDrive), 22);
    // Ties TimeAttack to slot 2 of the array, as the getters above tie FreeRoaming to slot 0 and
    // NormalDrive to slot 1.
    EXPECT_EQ(UserData::Records[2], 1234);
}

}  // namespace
}  // namespace Korvane
