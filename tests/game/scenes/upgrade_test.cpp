/*
 * Buys upgrades through the garage's upgrade screen and checks what a purchase does to funds, car
 * figures, labels, bars and the saved record. The tests open the screen through OpenUpgrades and
 * then compare against the upgrade lists of the selected car instead of fixed prices. Level n
 * stands for entry n - 1 of a list, which makes entry n the next one for sale.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "game/ui/ui_stat.h"
#include "game/vehicle/car_upgrade_stats.h"
#include "tests/game/scenes/garage_test_support.h"

namespace Korvane::GarageTest {
namespace {

class UpgradeTest : public GarageFixture {
protected:
    // The free car on the upgrade screen.
    UpgradeController& OpenUpgrades() {
        OpenGarage();
        Showroom().SelectCar(IndexOfPrice(0));
        Showroom().Upgrade();
        return *UpgradeController::Instance();
    }
    static const CarUpgradeStats& Lists() { return *Car().UpgradeStats(); }
};

TEST_F(UpgradeTest, EachEngineLevelTakesItsPriceAndFiguresFromTheCarsList) {
    UpgradeController& screen = OpenUpgrades();
    const auto& engine = Lists().EngineUpgrades();
    ASSERT_GE(engine.size(), 2u);
    const float base0to100 = Car().Stats()->secondsTo100;
    EXPECT_EQ(TextOf(screen.upgradeEngineLabel), " " + std::to_string(engine[0].Price()) + "$ ");
    EXPECT_EQ(TextOf(screen.upgradeHandlingLabel), " " + std::to_string(Lists().HandlingUpgrades()[0].Price()) + "$");

    // Exactly the price of two purchases, so the funds must end at 0.
    UserData::SetFunds(engine[0].Price() + engine[1].Price());
    screen.UpgradeEngine();
    screen.UpgradeEngine();
    EXPECT_EQ(UserData::Funds(), 0);
    EXPECT_EQ(Car().UserCarData()->EngineUpgradeLevel, 2);
    // The bonuses of a level replace those of the level before: level 2 shows entry 1 alone, not
    // the sum of entries 0 and 1. Only the time to 100 is added to the base value read before the
    // purchases.
    EXPECT_FLOAT_EQ(Car().Acceleration(), engine[1].accelerationBonus);
    EXPECT_FLOAT_EQ(Car().TopSpeed(), engine[1].topSpeedBonus);
    EXPECT_FLOAT_EQ(Car().SecondsTo100(), base0to100 + engine[1].secondsTo100Bonus);
    EXPECT_FLOAT_EQ(screen.topSpeedUIStat->FillValue(), engine[1].topSpeedBonus);
    EXPECT_EQ(TextOf(screen.upgradeEngineLabel), " " + std::to_string(engine[2].Price()) + "$ ");
    // A free car without a record gets one with its first purchase.
    EXPECT_EQ(UserData::FindCarData(Car().Stats()->id), Car().UserCarData());

    // The bought levels come back after a restart.
    const std::string id = Car().Stats()->id;
    // Dropping the state in memory and initializing again leaves only what the purchases saved.
    UserData::ResetForTests();
    UserData::Initialize();
    ASSERT_NE(UserData::FindCarData(id), nullptr);
    EXPECT_EQ(UserData::FindCarData(id)->EngineUpgradeLevel, 2);
}

TEST_F(UpgradeTest, TheLastLevelShowsMaxLevelAndDisablesItsButton) {
    UpgradeController& screen = OpenUpgrades();
    // A level equal to the list size has no next entry. It is written straight into the car data,
    // so Enter must run again to redraw the label and the button.
    Car().UserCarData()->HandlingUpgradeLevel = static_cast<int>(Lists().HandlingUpgrades().size());
    screen.Enter(&Car());
    EXPECT_EQ(TextOf(screen.upgradeHandlingLabel), "MAX_LEVEL");
    EXPECT_FALSE(screen.upgradeHandlingButton->interactable);
    EXPECT_TRUE(screen.upgradeEngineButton->interactable);
    // Ample funds, so only the level can be what stops the purchase.
    UserData::SetFunds(1000000);
    screen.UpgradeHandling();
    EXPECT_EQ(UserData::Funds(), 1000000);
}

TEST_F(UpgradeTest, OneCoinShortChangesNothing) {
    UpgradeController& screen = OpenUpgrades();
    UserData::SetFunds(Lists().BrakingPowerUpgrades()[0].Price() - 1);
    const float braking = Car().BrakingPower();
    screen.UpgradeBrakesPower();
    EXPECT_EQ(UserData::Funds(), Lists().BrakingPowerUpgrades()[0].Price() - 1);
    EXPECT_EQ(Car().UserCarData()->BrakingPowerUpgradeLevel, 0);
    EXPECT_FLOAT_EQ(Car().BrakingPower(), braking);
    // A refused purchase creates no record for the free car either.
    EXPECT_EQ(UserData::FindCarData(Car().Stats()->id), nullptr);
}

TEST_F(UpgradeTest, LeavingTheScreenRefreshesTheShowroomBars) {
    UpgradeController& screen = OpenUpgrades();
    UserData::SetFunds(100000);
    screen.UpgradeEngine();
    Menu().ExitUpgrade();
    EXPECT_TRUE(Shown(Menu().showroomPanel));
    EXPECT_FLOAT_EQ(Showroom().topSpeedUIStat->FillValue(), Lists().EngineUpgrades()[0].topSpeedBonus);
}

}  // namespace
}  // namespace Korvane::GarageTest
