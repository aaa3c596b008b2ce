#include "game/hud/gameplay_interface.h"

#include <gtest/gtest.h>

#include "tests/game/flow/race_test_support.h"

namespace Korvane {
namespace {

class GameplayInterfaceTest : public RaceTest::RaceFixture {};

// The needle turns green exactly where the start judgement calls the start perfect, ends included.
TEST_F(GameplayInterfaceTest, CountdownNeedleIsGreenOnlyWhereTheStartWouldBePerfect) {
    CarController* car = StartRace(GameMode::NormalDrive);
    Frames(2);
    GameplayInterface* hud = GameplayInterface::Instance();
    ASSERT_NE(hud, nullptr);
    ASSERT_EQ(hud->SpeedometerType(), SpeedometerType::EngineTorque);
    bool raised = false;
    hud->OnArrowInGreenZone.Subscribe([&](bool inZone) { raised = inZone; });

    struct Case {
        float revs;
        bool green;
    };
    const Case cases[] = {{0.3f, false}, {0.4f, false}, {0.41f, true}, {0.45f, true}, {0.519f, true}, {0.52f, false}};
    for (const Case& c : cases) {
        // A frame too short for a physics step: the revs and the needle stay where they are put.
        car->SetCurrentRevs(c.revs);
        hud->rpmValue = c.revs;
        Engine::Runtime::Step(0.001);
        ASSERT_EQ(hud->rpmValue, c.revs);
        EXPECT_EQ(hud->needleInPerfectColor, c.green) << c.revs;
        EXPECT_EQ(raised, c.green) << c.revs;
    }
}

}  // namespace
}  // namespace Korvane
