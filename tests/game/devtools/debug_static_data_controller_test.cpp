/*
 * Passes text to the setters of a debug panel component and reads the outcome from the shared
 * StaticData fields. A refused text has to show twice: as a false return and as a field that still
 * holds its last good value.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "game/devtools/debug_static_data_controller.h"
#include "game/shared/static_data.h"
#include "tests/game/game_test.h"

namespace Korvane {
namespace {

class DebugStaticDataTest : public Testing::GameTest {};

TEST_F(DebugStaticDataTest, NumbersAreTakenAndAnythingElseKeepsTheValue) {
    auto* panel = Engine::GameObject::Create("Debug")->AddComponent<DebugStaticDataController>();
    EXPECT_TRUE(panel->SteeringMaxTilt("45.5"));
    EXPECT_FLOAT_EQ(StaticData::steeringMaxTilt, 45.5f);
    // The whole text must form a finite number: 1.5x starts well but has a tail, and nan and inf
    // are texts that common float parsers accept.
    for (const char* bad : {"", "abc", "4,5", "1.5x", "nan", "inf"}) {
        EXPECT_FALSE(panel->SteeringMaxTilt(bad)) << bad;
        EXPECT_FLOAT_EQ(StaticData::steeringMaxTilt, 45.5f) << bad;
        EXPECT_FALSE(panel->LastError().empty());
    }
    EXPECT_TRUE(panel->oppositeLaneSpawnFrequency("1.5"));
    EXPECT_FLOAT_EQ(StaticData::oppositeLaneSpawnFrequency, 1.5f);
    // The same-lane field is a whole number.
    EXPECT_TRUE(panel->sameLaneSpawnFrequency("3"));
    EXPECT_FALSE(panel->sameLaneSpawnFrequency("1.5"));
    EXPECT_FLOAT_EQ(StaticData::sameLaneSpawnFrequency, 3.0f);
}

}  // namespace
}  // namespace Korvane
