/*
 * Lets the Autopilot component drive real races and checks the outcome through the car, the info
 * labels and the tutorial. StartDriven starts the race and then adds the driver; the tests advance
 * time with RunToPlaying, Seconds and Frames and look at what the driver did. Settings that shape
 * a race, such as manual gears, the steering type or the tutorial flag, are changed before
 * StartDriven.
 */
#include "game/devtools/autopilot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/storage/settings_store.h"
#include "game/hud/info_labels_controller.h"
#include "game/scoring/tutorial_controller.h"
#include "tests/game/flow/race_test_support.h"

namespace Korvane {
namespace {

class AutopilotTest : public RaceTest::RaceFixture {
protected:
    // The race comes first and the driver joins it afterwards. DontDestroyOnLoad keeps the driver
    // alive if another scene is loaded.
    CarController* StartDriven(GameMode mode) {
        CarController* car = StartRace(mode);
        Engine::GameObject* driver = Engine::GameObject::Create("Autopilot");
        Engine::GameObject::DontDestroyOnLoad(driver);
        driver->AddComponent<Autopilot>();
        return car;
    }
};

TEST_F(AutopilotTest, MakesAPerfectStartAndDrivesAtFullThrottle) {
    CarController* car = StartDriven(GameMode::NormalDrive);
    RunToPlaying();
    const auto& labels = InfoLabelsController::Instance()->History();
    // The label history is searched rather than the latest label, as other messages may have
    // followed.
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Perfect start!"), labels.end());
    Seconds(3.0);
    EXPECT_EQ(car->AccelInput(), 1.0f);
    EXPECT_EQ(car->BrakeInput(), 0.0f);
    EXPECT_GT(car->CurrentSpeed(), 30.0f);
}

TEST_F(AutopilotTest, GoesThroughTheFirstRaceTutorialAsAPlayerWould) {
    // Without the stored flag the tutorial counts as not yet done, so this race launches it.
    Engine::Settings().DeleteKey(TutorialController::IsTutorialDoneKey);
    StartDriven(GameMode::NormalDrive);
    Frames(3);
    TutorialController* tutorial = TutorialController::Instance();
    ASSERT_EQ(tutorial->CurrentStep(), TutorialSteps::Gas);
    std::vector<TutorialSteps> seen;
    // The limit of 300 frames makes a stuck tutorial fail the comparison below instead of hanging
    // the test.
    for (int i = 0; i < 300 && tutorial->CurrentStep() != TutorialSteps::None; ++i) {
        // Stores a step only when it changes, so Gas, Gas, PerfectStart is kept as two entries and
        // the order can be compared exactly.
        if (seen.empty() || seen.back() != tutorial->CurrentStep()) seen.push_back(tutorial->CurrentStep());
        Frames(1);
    }
    EXPECT_EQ(seen, (std::vector<TutorialSteps>{TutorialSteps::Gas, TutorialSteps::PerfectStart, TutorialSteps::PerfectGearUp}));
    EXPECT_TRUE(tutorial->WasLaunched());
    EXPECT_EQ(Engine::Settings().GetInt(TutorialController::IsTutorialDoneKey), 1);
    RunToPlaying();
    const auto& labels = InfoLabelsController::Instance()->History();
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Perfect start!"), labels.end());
}

TEST_F(AutopilotTest, ShiftsUpInsideThePerfectWindowWithManualGears) {
    // With automatic gears off, the upshifts have to come from the autopilot.
    UserData::SetAutoChangeGears(false);
    CarController* car = StartDriven(GameMode::NormalDrive);
    struct Shift {
        int gear;
        float relativeSpeed, limit;
    };
    std::vector<Shift> shifts;
    // Subscribed before the race reaches its playing state, so the first upshift is recorded too.
    car->OnGearUp.Subscribe([&](int gear, float relativeSpeed, float limit) { shifts.push_back({gear, relativeSpeed, limit}); });
    RunToPlaying();
    Seconds(40.0);

    ASSERT_GE(shifts.size(), 3u);
    for (size_t i = 0; i < shifts.size(); ++i) {
        // The first upshift must report gear 1, the second gear 2 and so on, so none is skipped or
        // repeated.
        EXPECT_EQ(shifts[i].gear, static_cast<int>(i) + 1);
        // Each shift may miss the limit reported with it by 0.035 at most, early or late.
        EXPECT_NEAR(shifts[i].relativeSpeed, shifts[i].limit, 0.035f) << "upshift to gear " << shifts[i].gear;
    }
}

TEST_F(AutopilotTest, SteersBackIntoItsLaneWithEitherSteeringType) {
    for (SteeringType steering : {SteeringType::Buttons, SteeringType::Tilt}) {
        SetUp();
        UserData::SetSteering(steering);
        CarController* car = StartDriven(GameMode::FreeRoaming);
        RunToPlaying();
        Seconds(3.0);
        const Engine::Vector3 p = car->transform()->position();
        // The car is pushed 1.2 sideways, for example from 1.8 to 3.0. That is four times the
        // tolerance of 0.3 below, so a car that was in its lane passes only if it steers back.
        car->transform()->SetPosition({p.x + 1.2f, p.y, p.z});
        Seconds(10.0);
        EXPECT_NEAR(car->transform()->position().x, 1.8f, 0.3f) << static_cast<int>(steering);
        // Being in the lane is not enough: the car must also point straight ahead again, not cross
        // the lane at an angle.
        EXPECT_NEAR(car->CurrentYAngle(), 0.0f, 1.0f) << static_cast<int>(steering);
        TearDown();
    }
}

}  // namespace
}  // namespace Korvane
