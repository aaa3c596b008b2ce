/*
 * Runs the acceleration listing on a real car template and checks which values it keeps. Run sets
 * up a rig for one car, steps the engine until the listing is done and hands it back, so a test
 * can read its result maps and the template's CarStats, which the listing writes to. Tests change
 * the target times on the template before calling Run, because the runs are judged against them.
 * The last test also checks how WriteAccelerationValues edits the JSON text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/resources/resources.h"
#include "game/content/car_content.h"
#include "game/devtools/acceleration_listing.h"
#include "game/profile/user_data.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_stats.h"
#include "tests/game/game_test.h"

namespace Korvane {
namespace {

class AccelerationListingTest : public Testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Static data and car content must exist before a test looks up a template with Car.
        // Automatic gears let the car shift during a run without a driver.
        CreateMonoStaticData();
        BuildCarContent();
        UserData::SetAutoChangeGears(true);
    }
    // The rig over one car, with `steps` values from `start`, run until it is done.
    AccelerationListing* Run(Engine::GameObject* templ, float start, int steps) {
        Engine::GameObject* rig = Engine::GameObject::Create("Rig");
        // The rig stays inactive while its fields are filled in, so the listing starts with the
        // template, start value and step count already in place.
        rig->SetActive(false);
        auto* listing = rig->AddComponent<AccelerationListing>();
        listing->carTemplates.emplace_back(templ->GetComponent<CarController>());
        listing->_startAcceleration = start;
        listing->_stepsCount = steps;
        rig->SetActive(true);
        // At most 3000 steps of 1/50 s, one simulated minute. The loop can therefore end with the
        // listing unfinished, and a test then sees whatever was found so far.
        for (int i = 0; i < 50 * 60 && !listing->Done(); ++i) Engine::Runtime::Step(1.0 / 50);
        return listing;
    }
    // Gives null for an unknown name.
    static Engine::GameObject* Car(const std::string& name) {
        for (Engine::GameObject* templ : Engine::Resources::LoadAll("Cars Collection"))
            if (templ->GetComponent<CarStats>()->CarName() == name) return templ;
        return nullptr;
    }
};

TEST_F(AccelerationListingTest, FindsAValueWhoseTimeIsNearTheTarget) {
    Engine::GameObject* templ = Car("Nubbin");
    ASSERT_NE(templ, nullptr);
    auto* stats = templ->GetComponent<CarStats>();
    AccelerationListing* listing = Run(templ, 13.0f, 40);
    // The results are keyed by the car's index in carTemplates; the rig has one car, so its key is
    // 0.
    ASSERT_EQ(listing->_accelerationValues.count(0), 1u);
    const auto& found = listing->_accelerationValues.at(0);
    EXPECT_LT(std::fabs(found.Seconds - stats->secondsTo100), 0.8f) << found.Seconds;
    // The value found is also written back to the template's stats.
    EXPECT_FLOAT_EQ(stats->acceleration, found.Acceleration);
}

// A run that loses the standard match to a closer one is still judged for the fully upgraded target.
TEST_F(AccelerationListingTest, EachTargetGetsItsClosestRun) {
    Engine::GameObject* templ = Car("Nubbin");
    auto* stats = templ->GetComponent<CarStats>();
    // The two targets lie close enough for one series of runs to reach both, yet far enough apart
    // that each needs a different run to come within 0.1 s.
    stats->secondsTo100 = 9.0f;
    stats->fullyUpgradedSecondsTo100 = 9.6f;
    AccelerationListing* listing = Run(templ, 13.0f, 40);
    ASSERT_EQ(listing->_accelerationValues.count(0), 1u);
    ASSERT_EQ(listing->_upgradedAccelerationValues.count(0), 1u);
    EXPECT_NEAR(listing->_accelerationValues.at(0).Seconds, 9.0f, 0.1f);
    EXPECT_NEAR(listing->_upgradedAccelerationValues.at(0).Seconds, 9.6f, 0.1f);
    // The slower target of 9.6 s must get the lower acceleration.
    EXPECT_LT(listing->_upgradedAccelerationValues.at(0).Acceleration, listing->_accelerationValues.at(0).Acceleration);
}

TEST_F(AccelerationListingTest, ACarThatMissesBothTargetsWritesNothing) {
    Engine::GameObject* templ = Car("Nubbin");
    auto* stats = templ->GetComponent<CarStats>();
    // A target of 60 s is far from what these five runs reach, so no run may be accepted for
    // either value.
    stats->secondsTo100 = 60;
    stats->fullyUpgradedSecondsTo100 = 60;
    const float before = stats->acceleration, upgradedBefore = stats->fullyUpgradedAcceleration;
    AccelerationListing* listing = Run(templ, 14.0f, 5);
    EXPECT_TRUE(listing->_accelerationValues.empty());
    EXPECT_TRUE(listing->_upgradedAccelerationValues.empty());
    EXPECT_EQ(stats->acceleration, before);
    EXPECT_EQ(stats->fullyUpgradedAcceleration, upgradedBefore);

    std::string text = R"({"cars": [{"id": "a", "acceleration": 15, "fullyUpgraded": {"acceleration": 20, "secondsTo100": 6.6},)"
                       R"( "engineUpgrades": [{"acceleration": 16.0}]}]})";
    std::string error;
    // 17.25 is written with one decimal as 17.3, and -1 leaves the upgraded value of 20 alone. The
    // acceleration inside engineUpgrades and the layout of the text must stay as they were.
    ASSERT_TRUE(WriteAccelerationValues(text, "a", 17.25f, -1, error)) << error;
    EXPECT_EQ(text, R"({"cars": [{"id": "a", "acceleration": 17.3, "fullyUpgraded": {"acceleration": 20, "secondsTo100": 6.6},)"
                    R"( "engineUpgrades": [{"acceleration": 16.0}]}]})");
    // An id that is not in the text makes the call return false.
    EXPECT_FALSE(WriteAccelerationValues(text, "b", 17, 20, error));
}

}  // namespace
}  // namespace Korvane
