// Names the player reads in the garage and on the road: retired names (taken by real products) stay retired.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/content/car_content.h"
#include "game/content/traffic_content.h"
#include "game/garage/tuning_interfaces.h"
#include "tests/game/vehicle/car_test_support.h"

namespace Korvane::CarTest {
namespace {

// The fixture builds the car and traffic content on top of CarFixture, since ShownNames reads both
// back from the resource collections and would find nothing of theirs before that.
class ShownNamesTest : public CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        BuildCarContent();
        BuildTrafficContent();
    }

    // Walks the car templates first, taking the car name and the name of each paint, wheel set and
    // unique paint, then adds the object names of the traffic models.
    static std::vector<std::string> ShownNames() {
        std::vector<std::string> names;
        for (Engine::GameObject* car : Engine::Resources::LoadAll("Cars Collection")) {
            const auto* stats = car->GetComponent<CarStats>();
            names.push_back(stats->carName);
            for (const auto& paint : stats->paintTuning) names.push_back(paint->Name());
            for (const auto& wheels : stats->wheelsTuning) names.push_back(wheels->Name());
            for (const auto& unique : stats->uniquePaintTuning) {
                names.push_back(unique->Name());
                // Only a unique paint that also implements IUniquePaintTuning has a material to
                // ask for, so its material name is checked too.
                if (auto livery = std::dynamic_pointer_cast<IUniquePaintTuning>(unique)) names.push_back(livery->Material()->name);
            }
        }
        for (Engine::GameObject* model : Engine::Resources::LoadAll("AI Cars Collection")) names.push_back(model->name());
        return names;
    }
};

TEST_F(ShownNamesTest, RetiredNamesAreNotShown) {
    const std::vector<std::string> names = ShownNames();
    // An empty list would let the loops below pass without checking a single name.
    ASSERT_GT(names.size(), 20u);
    // The search is for a case-sensitive substring, so "Skyline GT" would fail as well as
    // "Skyline".
    for (const char* retired : {"Cityliner", "Skyline"})
        for (const std::string& name : names) EXPECT_EQ(name.find(retired), std::string::npos) << name;
}

}  // namespace
}  // namespace Korvane::CarTest
