// The drive model: rest, braking, the top-speed hold, revs in the top gear, the gear without drive,
// automatic shifting at its limits, and steering.
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/math/animation_curve.h"
#include "game/vehicle/gear_changer.h"
#include "tests/game/vehicle/car_test_support.h"
#include "game/shared/static_data.h"

namespace Korvane::CarTest {
namespace {

class CarDriveTest : public CarFixture {
protected:
    // Racing, past the start boost, stopped again.
    CarController* StandingRacer(const CarSetup& setup = {}) {
        CarController* car = MakeCar(setup);
        StartRacing(car);
        PastStartBoost();
        SetSpeed(car, 0.0f);
        Frames(3);
        return car;
    }
};

TEST_F(CarDriveTest, StandingCarWithoutInputStaysAtRest) {
    CarController* car = StandingRacer();
    const float z = car->transform()->position().z;
    Frames(50);
    EXPECT_EQ(car->CurrentSpeed(), 0.0f);
    EXPECT_EQ(car->AccelerationStep(), 0.0f);
    EXPECT_EQ(car->transform()->position().z, z);
}

TEST_F(CarDriveTest, BrakingAtRestNeverPushesTheCarBackwards) {
    CarController* car = StandingRacer();
    const float z = car->transform()->position().z;
    car->Brake(true);
    for (int i = 0; i < 50; ++i) {
        Frames(1);
        ASSERT_GE(car->transform()->position().z, z - 1e-5f) << "frame " << i;
        ASSERT_EQ(car->CurrentSpeed(), 0.0f) << "frame " << i;
    }
    EXPECT_EQ(car->AccelerationStep(), 0.0f);
}

TEST_F(CarDriveTest, FirstGearFromRestStartsAtTheTorqueOfPosition0_3) {
    curves->speedTorque = Engine::AnimationCurve({{0.0f, 0.5f}, {0.3f, 0.8f}, {1.0f, 0.8f}});
    CarController* car = StandingRacer();
    ASSERT_EQ(car->CurrentGear(), 0);
    car->Accelerate(true);
    Frames(1);
    // 15 × 0.02 s × torque(0.3) in first gear; no drag at rest.
    EXPECT_NEAR(car->AccelerationStep(), 15.0f * 0.02f * 0.8f, 1e-5f);
    EXPECT_NEAR(car->CurrentSpeed() / 3.6f, 15.0f * 0.02f * 0.8f, 1e-4f);
}

TEST_F(CarDriveTest, TopSpeedHoldsWhateverTheAcceleration) {
    CarController* car = StandingRacer({.acceleration = 5000.0f});
    car->Accelerate(true);
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        ASSERT_LE(car->CurrentSpeed(), 144.0f + 1e-3f) << "frame " << i;
    }
    EXPECT_NEAR(car->CurrentSpeed(), 144.0f, 1e-3f);
    EXPECT_NEAR(car->PhysicsBody()->velocity().Magnitude(), 40.0f, 1e-4f);
}

struct RevCase {
    int gear;
    bool clamped;
};

class RevLimitTest : public CarDriveTest, public ::testing::WithParamInterface<RevCase> {};

// Only the top gear holds the revs at 0.83; a lower gear held at top speed revs past it.
TEST_P(RevLimitTest, RevsAtTopSpeedInAHeldGear) {
    CarController* car = StandingRacer({.acceleration = 5000.0f});
    car->ShiftGearTo(GetParam().gear);
    car->Accelerate(true);
    float highest = 0.0f;
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        highest = std::max(highest, car->CurrentRevs());
    }
    if (GetParam().clamped) {
        EXPECT_FLOAT_EQ(highest, 0.83f);
    } else {
        EXPECT_GT(highest, 0.95f);
    }
}

INSTANTIATE_TEST_SUITE_P(Gears, RevLimitTest, ::testing::Values(RevCase{3, true}, RevCase{2, false}));

TEST_F(CarDriveTest, GearWithoutDriveKeepsTheLastDriveValueUntilDragAndBrakeWearItDown) {
    CarController* car = StandingRacer();
    car->Accelerate(true);
    Seconds(0.5);
    car->ShiftGearTo(-1);
    car->Accelerate(false);

    std::vector<float> speeds;
    for (int i = 0; i < 600 && (speeds.empty() || speeds.back() > 0.0f); ++i) {
        if (i == 150) car->Brake(true);
        Frames(1);
        speeds.push_back(car->CurrentSpeed());
    }
    ASSERT_GE(speeds.size(), 150u);
    EXPECT_GT(speeds[1], speeds[0]) << "the kept drive value still pushes";
    EXPECT_LT(speeds[149], speeds[148]) << "drag has turned it into a brake";
    EXPECT_EQ(speeds.back(), 0.0f) << "the brake stops the car";

    car->Brake(false);
    const float z = car->transform()->position().z;
    Frames(50);
    EXPECT_EQ(car->CurrentSpeed(), 0.0f);
    EXPECT_EQ(car->transform()->position().z, z);
}

struct ShiftCase {
    int gear;
    float speed;  // m/s; with a 144 km/h car and linear gears each gear ends at a whole 10 m/s
    int expectedGear;
    bool raisesGearUp;
};

class AutomaticShiftTest : public CarDriveTest, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(AutomaticShiftTest, ShiftsInTheStepThatReachesTheLimit) {
    const ShiftCase& c = GetParam();
    UserData::SetAutoChangeGears(true);
    StaticData::airDrag = 0.0f;
    CarController* car = StandingRacer();
    car->ShiftGearTo(c.gear);
    struct Raised {
        int gear;
        float relativeSpeed, upGearLimit;
    };
    std::vector<Raised> raised;
    car->OnGearUp.Subscribe([&](int gear, float relativeSpeed, float limit) { raised.push_back({gear, relativeSpeed, limit}); });

    SetSpeed(car, c.speed);
    Frames(1);

    EXPECT_EQ(car->CurrentGear(), c.expectedGear);
    ASSERT_EQ(raised.size(), c.raisesGearUp ? 1u : 0u);
    if (c.raisesGearUp) {
        EXPECT_EQ(raised[0].gear, c.gear + 1);
        EXPECT_FLOAT_EQ(raised[0].relativeSpeed, c.speed * 3.6f / 144.0f);
        EXPECT_FLOAT_EQ(raised[0].upGearLimit, static_cast<float>(c.gear + 1) / 4.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, AutomaticShiftTest,
                         ::testing::Values(ShiftCase{0, 10.0f, 1, true},   // exactly at the end of first gear
                                           ShiftCase{0, 9.99f, 0, false},  // just short of it
                                           ShiftCase{1, 20.0f, 2, true}, ShiftCase{2, 30.0f, 3, true},
                                           ShiftCase{3, 40.0f, 3, false},   // the top gear has no upshift
                                           ShiftCase{2, 19.99f, 1, false},  // below its start: one down, no up
                                           ShiftCase{1, 10.0f, 1, false}));  // exactly at its start: stays

TEST_F(CarDriveTest, ManualSelectorIsIgnoredWhileGearsChangeThemselves) {
    CarController* car = StandingRacer();
    Engine::GameObject* widget = Child(car->gameObject()->scene()->GetRootGameObjects().front(), "Gear Selector");
    auto* selector = widget->AddComponent<GearChanger>();
    selector->car = car;
    selector->GearUp();
    selector->GearUp();

    UserData::SetAutoChangeGears(true);
    car->ChangeGear(*selector);
    EXPECT_EQ(car->CurrentGear(), 0);

    UserData::SetAutoChangeGears(false);
    car->ChangeGear(*selector);
    EXPECT_EQ(car->CurrentGear(), 2);
}

// Steers from a physics step, as tilt input does.
class FixedStepSteerer final : public Engine::Behaviour {
    ENGINE_COMPONENT(FixedStepSteerer)
public:
    Engine::Ref<CarController> car;
    float angle = 0.0f;
    void FixedUpdate() override {
        if (car) car->Steer(angle);
    }
};

TEST_F(CarDriveTest, SteeringSmoothsByTheLengthOfTheCall) {
    // Handling 4 at full steering gives a 2-degree target heading.
    CarController* buttons = StandingRacer();
    buttons->Steer(1.0f);
    // A frame of 0.02 s against the nominal 0.016 s: a fifth further from the target than a physics step.
    EXPECT_NEAR(buttons->CurrentYAngle(), 2.0f / 3.75f, 1e-5f);
    EXPECT_NEAR(buttons->transform()->eulerAngles().y, 2.0f / 3.75f, 1e-3f);

    auto* steerer = buttons->gameObject()->AddComponent<FixedStepSteerer>();
    steerer->car = buttons;
    steerer->angle = -1.0f;
    const float before = buttons->CurrentYAngle();
    Frames(1);
    EXPECT_NEAR(buttons->CurrentYAngle(), before + (-2.0f - before) / 3.0f, 1e-5f);
}

TEST_F(CarDriveTest, TimeScaleOtherThanOneFreezesSteering) {
    CarController* car = StandingRacer();
    car->Accelerate(true);
    Seconds(1.0);
    for (float scale : {0.0f, 0.5f}) {
        Engine::Time::SetTimeScale(scale);
        const Engine::Vector3 tilt = car->CurrentTilt();
        car->Steer(1.0f);
        EXPECT_EQ(car->CurrentYAngle(), 0.0f) << "scale " << scale;
        EXPECT_EQ(car->CurrentTilt(), tilt) << "scale " << scale;
        EXPECT_NEAR(car->transform()->eulerAngles().y, 0.0f, 1e-6f) << "scale " << scale;
    }
}

TEST_F(CarDriveTest, WheelsRollWithSpeedAndTheFrontOnesSteer) {
    CarController* car = StandingRacer();
    // Where each wheel's axle and rolling direction point, relative to the body.
    auto axle = [car](int i) { return car->transform()->InverseTransformDirection(car->wheels[i]->transform()->right()); };
    auto rolling = [car](int i) { return car->wheels[i]->transform()->forward(); };
    const Engine::Vector3 still = rolling(2);
    Frames(5);
    EXPECT_NEAR((rolling(2) - still).Magnitude(), 0.0f, 1e-5f);

    car->Accelerate(true);
    Seconds(1.0);
    ASSERT_GT(car->CurrentSpeed(), 10.0f);
    EXPECT_GT((rolling(2) - still).Magnitude(), 0.01f);

    // A wheel rolls about its axle, so rolling never turns the axle away from the body's side.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(std::fabs(axle(i).x), 1.0f, 1e-3f) << i;
    for (int i = 0; i < 6; ++i) {
        car->Steer(1.0f);
        Frames(1);
    }
    for (int i = 0; i < 2; ++i) EXPECT_LT(std::fabs(axle(i).x), 0.995f) << "front " << i;
    for (int i = 2; i < 4; ++i) EXPECT_NEAR(std::fabs(axle(i).x), 1.0f, 1e-3f) << "rear " << i;
}

}  // namespace
}  // namespace Korvane::CarTest
