// Upgrade arithmetic (SetUserData), the next-level queries, the perfect-shift windows and the gear selector.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "game/vehicle/car_controller_extensions.h"
#include "game/vehicle/gear_changer.h"
#include "tests/game/vehicle/car_test_support.h"
#include "game/shared/static_data.h"

namespace Korvane::CarTest {
namespace {

using Product = BuyableProducts::CarUpgradeProduct;

// Checks how bought upgrade levels become a car's figures, which item is offered next, how near
// the end of a gear a shift counts as perfect, and how the gear selector stops at its limits. The
// upgrade tests build a car with short item lists, hand it a profile record through SetUserData
// and read the figures back. Car and test share that record, so a level written to it later is
// seen by the next-level queries without another call. The shift and selector tests use a plain
// car with a chosen number of gears.
Product Engine(float acceleration, float secondsBonus, float topSpeed) {
    Product p("engine", 1000);
    p.accelerationBonus = acceleration;
    p.secondsTo100Bonus = secondsBonus;
    p.topSpeedBonus = topSpeed;
    return p;
}

Product Handling(float bonus) {
    Product p("handling", 500);
    p.handlingBonus = bonus;
    return p;
}

// The bonus is added to the base figure: 5 on a car that brakes at 20 gives 25.
Product Brakes(float bonus) {
    Product p("brakes", 400);
    p.brakingPowerBonus = bonus;
    return p;
}

class CarUpgradeTest : public CarFixture {
protected:
    // Base figures: acceleration 15, 0-100 in 12 s, 120 km/h, handling 4, braking 20.
    CarController* UpgradableCar() {
        CarController* car = MakeCar({.topSpeed = 120.0f, .acceleration = 15.0f, .handling = 4.0f, .brakingPower = 20.0f});
        // MakeCar has already copied the figures into the car, before this value and the lists
        // below were set. A test must call SetUserData again before it reads them.
        stats->secondsTo100 = 12.0f;
        // Engine(...) calls the helper above, while Engine:: elsewhere still finds the namespace,
        // because name lookup in front of :: ignores functions.
        upgrades->engineUpgrades = {Engine(17, -1.0f, 130), Engine(19, -1.5f, 140), Engine(21, -2.5f, 150)};
        upgrades->handlingUpgrades = {Handling(0.5f), Handling(1.0f), Handling(2.0f), Handling(3.0f)};
        upgrades->brakingPowerUpgrades = {Brakes(5), Brakes(10)};
        return car;
    }
    // The default id matches the one MakeCar gives the car's stats. A record with another id is
    // not taken over by the car.
    std::shared_ptr<UserCarData> Record(int engine, int handling, int brakes, std::string id = "test-car") {
        auto data = std::make_shared<UserCarData>(std::move(id));
        data->EngineUpgradeLevel = engine;
        data->HandlingUpgradeLevel = handling;
        data->BrakingPowerUpgradeLevel = brakes;
        return data;
    }
};

// Levels bought and the figures they should give. Level 0 means nothing is bought, and level n
// puts item n - 1 of its list in force.
struct LevelCase {
    int engine, handling, brakes;
    float acceleration, secondsTo100, topSpeed, handlingFigure, braking;
};

class UpgradeLevelTest : public CarUpgradeTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(UpgradeLevelTest, LevelsBecomeFigures) {
    const LevelCase& c = GetParam();
    CarController* car = UpgradableCar();
    auto record = Record(c.engine, c.handling, c.brakes);
    car->SetUserData(record);
    EXPECT_EQ(car->UserCarData(), record) << "the car shares the profile's record";
    // For levels 2, 3, 2 the second engine item gives 19 and 140 outright and 12 - 1.5 = 10.5 s,
    // the third handling item gives 4 + 2 = 6, and the second brake item gives 20 + 10 = 30.
    EXPECT_FLOAT_EQ(car->Acceleration(), c.acceleration);
    EXPECT_FLOAT_EQ(car->SecondsTo100(), c.secondsTo100);
    EXPECT_FLOAT_EQ(car->TopSpeed(), c.topSpeed);
    EXPECT_FLOAT_EQ(car->Handling(), c.handlingFigure);
    EXPECT_FLOAT_EQ(car->BrakingPower(), c.braking);
}

// Engine items replace acceleration and top speed but add to the 0-100 time; the bonus of the item in force
// counts alone, never the sum of the items bought before it.
INSTANTIATE_TEST_SUITE_P(Levels, UpgradeLevelTest,
                         ::testing::Values(LevelCase{0, 0, 0, 15, 12, 120, 4, 20},
                                           LevelCase{1, 1, 1, 17, 11, 130, 4.5f, 25},
                                           LevelCase{2, 3, 2, 19, 10.5f, 140, 6, 30},
                                           LevelCase{3, 4, 2, 21, 9.5f, 150, 7, 30},
                                           // Saved beyond a list that has since been shortened: its last item.
                                           LevelCase{7, 9, 5, 21, 9.5f, 150, 7, 30}));

TEST_F(CarUpgradeTest, NoRecordOrAnotherCarsRecordShowsTheBaseFigures) {
    CarController* car = UpgradableCar();
    auto own = Record(3, 4, 2);
    car->SetUserData(own);
    // Confirms that the upgrades are in force first, so the return to base figures below is a real
    // change.
    ASSERT_FLOAT_EQ(car->TopSpeed(), 150);

    car->SetUserData(Record(3, 4, 2, "another-car"));
    EXPECT_FLOAT_EQ(car->Acceleration(), 15);
    EXPECT_FLOAT_EQ(car->TopSpeed(), 120);
    EXPECT_FLOAT_EQ(car->SecondsTo100(), 12);
    EXPECT_FLOAT_EQ(car->Handling(), 4);
    EXPECT_FLOAT_EQ(car->BrakingPower(), 20);
    EXPECT_EQ(car->UserCarData(), own) << "the car keeps the record it had";

    // Puts the upgraded figures back. Without this the car would already show 120 and the null
    // record would have nothing to undo.
    car->SetUserData(own);
    car->SetUserData(nullptr);
    EXPECT_FLOAT_EQ(car->TopSpeed(), 120);
    EXPECT_EQ(car->UserCarData(), own);
}

TEST_F(CarUpgradeTest, NextLevelToBuyAndTheMaximum) {
    CarController* car = UpgradableCar();
    auto record = Record(0, 0, 0);
    car->SetUserData(record);
    const auto& handling = upgrades->handlingUpgrades;
    for (int level = 0; level <= 4; ++level) {
        // Written straight into the shared record, so the queries have to read the level at the
        // time of the call.
        record->HandlingUpgradeLevel = level;
        const Product* next = CarControllerExtensions::GetNextHandlingUpgrade(*car);
        if (level < 4) {
            // Compares addresses, so the result must be the item in the car's own list and not an
            // equal copy. The current level is also the index of the next item: at level 1 that is
            // handling[1].
            EXPECT_EQ(next, &handling[static_cast<size_t>(level)]) << "level " << level;
        } else {
            EXPECT_EQ(next, nullptr);
        }
        EXPECT_EQ(CarControllerExtensions::IsMaxHandlingUpgradeLevel(*car), level == 4) << "level " << level;
    }
    record->EngineUpgradeLevel = 3;
    EXPECT_EQ(CarControllerExtensions::GetNextEngineUpgrade(*car), nullptr);
    EXPECT_TRUE(CarControllerExtensions::IsMaxEngineUpgradeLevel(*car));
    // The brake level is still 0, so its first item is offered although engine and handling are at
    // their maximum.
    EXPECT_EQ(CarControllerExtensions::GetNextBrakesPowerUpgrade(*car), &upgrades->brakingPowerUpgrades[0]);

    CarUpgradeStats other;
    // Six equal items, so the address alone tells them apart. Level 4 exhausts the car's own four
    // items, but index 4 exists in this list, which shows that the list passed in is the one used.
    other.handlingUpgrades = {Handling(9), Handling(9), Handling(9), Handling(9), Handling(9), Handling(9)};
    record->HandlingUpgradeLevel = 4;
    EXPECT_EQ(CarControllerExtensions::GetNextHandlingUpgrade(*car, &other), &other.handlingUpgrades[4]);
}

struct ZoneCase {
    int gear;
    float halfWidth;
};

class PerfectShiftZoneTest : public CarUpgradeTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(PerfectShiftZoneTest, NarrowsWithEachGear) {
    CarController* car = MakeCar({.gearbox = 8});
    car->ShiftGearTo(GetParam().gear);
    // The half width is 0.042 less 0.007 for each gear above the first: gear 2 gives 0.042 - 0.014
    // = 0.028. Gear 6 reaches zero, and the top gear goes negative, which no distance can satisfy.
    EXPECT_NEAR(CarControllerExtensions::GetPerfectShiftZoneForCar(*car), GetParam().halfWidth, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Gears, PerfectShiftZoneTest,
                         ::testing::Values(ZoneCase{0, 0.042f}, ZoneCase{1, 0.035f}, ZoneCase{2, 0.028f},
                                           ZoneCase{3, 0.021f}, ZoneCase{4, 0.014f}, ZoneCase{5, 0.007f},
                                           ZoneCase{6, 0.0f}, ZoneCase{7, -0.007f}));

TEST_F(CarUpgradeTest, PerfectShiftWindowAroundTheGearsEnd) {
    // A standing start line keeps the speed it is given, so the speed inside the gear can be set exactly.
    StaticData::airDrag = 0.0f;
    CarController* car = MakeCar({.gearbox = 8, .topSpeed = 144.0f});
    car->SetCarState(CarState::Cinematic);
    Frames(1);
    // Selects the gear, sets the speed and runs one frame so that the car takes both in before the
    // question is asked.
    auto perfectAt = [&](int gear, float metresPerSecond) {
        car->ShiftGearTo(gear);
        SetSpeed(car, metresPerSecond);
        Frames(1);
        return CarControllerExtensions::IsPerfectShiftingTime(*car);
    };
    // First gear of eight ends at 5 m/s, where the scaled speed reads 0.8; the window is ±0.042 of that.
    EXPECT_TRUE(perfectAt(0, 5.0f));
    // 4.75 m/s reads 0.76, just inside the lower edge of 0.758. The next two speeds read 0.755 and
    // 0.845, just outside the lower and upper edges.
    EXPECT_TRUE(perfectAt(0, 5.0f * (0.8f - 0.04f) / 0.8f));
    EXPECT_FALSE(perfectAt(0, 5.0f * (0.8f - 0.045f) / 0.8f));
    EXPECT_FALSE(perfectAt(0, 5.0f * (0.8f + 0.045f) / 0.8f));
    // 0.25 is exact in binary, so the sum does not drift and the sweep includes 40 m/s, the car's
    // top speed.
    for (float speed = 0.0f; speed <= 40.0f; speed += 0.25f) {
        // An assertion that stops the test, so a broken window gives one report and not one for
        // each speed in the sweep.
        ASSERT_FALSE(perfectAt(6, speed)) << "gear 6 has an empty window; " << speed << " m/s";
        ASSERT_FALSE(perfectAt(7, speed)) << "never in the top gear; " << speed << " m/s";
        ASSERT_FALSE(CarControllerExtensions::IsPerfectShiftingTime(*car, false)) << speed << " m/s";
    }
}

struct SelectorCase {
    int start;
    bool up;
    int expected;
};

class GearSelectorTest : public CarUpgradeTest, public ::testing::WithParamInterface<SelectorCase> {};

TEST_P(GearSelectorTest, ClampsToTheCarsGears) {
    CarController* car = MakeCar({.gearbox = 5});
    auto* selector = Engine::GameObject::Create("Gear Selector")->AddComponent<GearChanger>();
    selector->car = car;
    Frames(1);
    EXPECT_EQ(selector->CurrentGear(), 0) << "the selector starts in first gear";
    int raised = 0;
    // Subscribed before the starting gear is set, so the single event expected below covers both
    // calls: setting the gear directly must stay silent.
    selector->OnGearChanged.Subscribe([&] { ++raised; });
    selector->SetCurrentGear(GetParam().start);
    GetParam().up ? selector->GearUp() : selector->GearDown();
    EXPECT_EQ(selector->CurrentGear(), GetParam().expected);
    EXPECT_EQ(raised, 1) << "raised even when the gear did not change";
}

// Five gears are numbered 0 to 4, and the selector can also go one below first, to -1. Each limit
// is tried twice: once by stepping onto it and once by pushing against it.
INSTANTIATE_TEST_SUITE_P(Limits, GearSelectorTest,
                         ::testing::Values(SelectorCase{-1, false, -1}, SelectorCase{0, false, -1},
                                           SelectorCase{3, true, 4}, SelectorCase{4, true, 4}));

}  // namespace
}  // namespace Korvane::CarTest
