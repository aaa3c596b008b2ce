// The player's car templates from designer data: what the race and the garage rely on, and 0-100 figures
// that match what each car does from a standing start.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "game/content/car_content.h"
#include "game/content/tuning_content.h"
#include "game/garage/tuning_interfaces.h"
#include "game/hud/gameplay_input.h"
#include "tests/engine/storage/storage_test_support.h"
#include "tests/game/content/model_bounds.h"
#include "tests/game/vehicle/car_test_support.h"

namespace Korvane::CarTest {
namespace {

// Swaps the plain curves of the base fixture for the designer data and builds the car templates
// from it. Errors logged from the start of SetUp's rebuild until TearDown are collected in logged,
// so a test can check the build itself.
class CarContentTest : public CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        // Registered before the content is built, otherwise errors from the build would be missed.
        errors = Engine::Log::AddListener([this](Engine::LogLevel level, std::string_view text) {
            if (level == Engine::LogLevel::Error) logged.emplace_back(text);
        });
        // The designer curves, not the plain ones of the other car tests.
        Engine::Object::Destroy(curves->gameObject());
        // The destroyed curves get a frame to go before the new holder is created, as the tests
        // reach the holder through a single Instance().
        Frames(1);
        CreateMonoStaticData();
        BuildCarContent();
    }
    void TearDown() override {
        // The listener holds a pointer to this fixture, so it has to be removed before the fixture
        // goes away.
        Engine::Log::RemoveListener(errors);
        CarFixture::TearDown();
    }

    static std::vector<Engine::GameObject*> Cars() { return Engine::Resources::LoadAll("Cars Collection"); }

    // Seconds from a standing start at full throttle (automatic gears, the start taken with idle revs)
    // until the car shows 100 km/h.
    static float MeasureZeroTo100(CarController* car) {
        // The car spends one frame in Cinematic before it races, and the throttle goes down after
        // the change to Racing, so no revs are built up beforehand.
        car->SetCarState(CarState::Cinematic);
        Frames(1);
        car->SetCarState(CarState::Racing);
        car->Accelerate(true);
        int frames = 0;
        // The limit is 3000 frames, a minute at 50 frames a second. A car that does not reach 100
        // km/h returns 60 instead of hanging the test, and the caller's comparison then fails.
        while (car->CurrentSpeed() < 100.0f && frames < 50 * 60) {
            Frames(1);
            ++frames;
        }
        // Frames are counted as fiftieths of a second: 250 frames make 5.0 s.
        return static_cast<float>(frames) / 50.0f;
    }

    // Seconds from pressing a turn button at 120 km/h, held, until the car has moved one lane (3.6 m) across,
    // at the game's 30 frames a second. The button ramps as the race input's does.
    static float MeasureLaneChange(CarController* car) {
        StartRacing(car);
        PastStartBoost();
        // Set after the start boost is over, so the run begins at 120 km/h (33.3 m/s) whatever the
        // start did to the speed.
        SetSpeed(car, 120.0f / 3.6f);
        const float startX = car->transform()->position().x;
        const double frame = 1.0 / 30.0;
        float input = 0.0f;
        int frames = 0;
        // Movement towards positive x is what counts. The limit is 300 frames, so a car that does
        // not get across returns 10 seconds.
        while (car->transform()->position().x - startX < StaticData::laneSize && frames < 30 * 10) {
            // The input grows by the button rate times the frame time and stops at the button
            // maximum. The first increment is applied before the first step, so steering begins in
            // the first counted frame.
            input = std::min(input + GameplayInput::ButtonSteerRate * static_cast<float>(frame),
                             StaticData::steeringMaxRotateButtons);
            car->Steer(input);
            // Steps the runtime directly at 1/30 s, because the result is counted in frames of
            // that length and not in the fiftieths used for the 0-100 run.
            Engine::Runtime::Step(frame);
            ++frames;
        }
        return static_cast<float>(frames * frame);
    }

    // The handle from AddListener, kept for the removal in TearDown.
    int errors = 0;
    std::vector<std::string> logged;
};

TEST_F(CarContentTest, OneLaneAtTopOfTheRangeTakesUnderASecondAndLessWithMoreHandling) {
    struct Measured {
        std::string car;
        int handlingLevel;
        float handling, seconds;
    };
    std::vector<Measured> measured;
    // Negative until a free car without upgrades has been measured; the assertion after the loop
    // relies on that.
    float starter = -1.0f;
    for (Engine::GameObject* templ : Cars()) {
        const auto* templStats = templ->GetComponent<CarStats>();
        const int levels = static_cast<int>(templ->GetComponent<CarUpgradeStats>()->handlingUpgrades.size());
        // Both ends of the range: no upgrade, then all of them. The level counts upgrades bought,
        // so the number of entries in the list is the top level.
        for (int level : {0, levels}) {
            CarController* car = Engine::Instantiate(templ)->GetComponent<CarController>();
            // Each run gets its own record, so the level set for one car does not carry over to
            // the next.
            auto record = std::make_shared<UserCarData>(templStats->id);
            record->HandlingUpgradeLevel = level;
            car->SetUserData(record);
            // Members in braces are evaluated from left to right, so the handling is read before
            // the car is driven.
            measured.push_back({templ->name(), level, car->Handling(), MeasureLaneChange(car)});
            if (templStats->price == 0 && level == 0) starter = measured.back().seconds;
            // The car is removed and a frame passes before the next one appears, so two measured
            // cars do not share the road.
            Engine::Object::Destroy(car->gameObject());
            Frames(1);
        }
    }
    ASSERT_GT(starter, 0.0f) << "no free car in the catalogue";
    EXPECT_GE(starter, 0.5f);
    EXPECT_LE(starter, 0.8f);
    // The list cannot be empty here, as the starter assertion above has already needed one
    // measurement.
    const auto best = std::max_element(measured.begin(), measured.end(),
                                       [](const Measured& a, const Measured& b) { return a.handling < b.handling; });
    EXPECT_LT(best->seconds, starter) << best->car << " at handling " << best->handling;
    // More handling never makes the change slower. Between two cars the wheelbase moves the finish by up to a
    // frame, so the comparison allows one.
    constexpr float kFrame = 1.0f / 30.0f;
    for (const Measured& a : measured)
        for (const Measured& b : measured)
            if (a.handling > b.handling) {
                // Times are whole frames. Between two cars, 19 frames (0.633 s) against 18 (0.600
                // s) passes; on one car at two levels it fails, as no allowance is given there.
                // The 1e-4 covers float rounding.
                EXPECT_LE(a.seconds, b.seconds + (a.car == b.car ? 0.0f : kFrame) + 1e-4f) << a.car << " against " << b.car;
            }
}

// The build happens in SetUp, so the body has nothing to do but look at what was logged.
TEST_F(CarContentTest, DataBuildsWithoutErrors) { EXPECT_TRUE(logged.empty()) << logged.front(); }

TEST_F(CarContentTest, CatalogueSpansTheGarage) {
    const auto cars = Cars();
    ASSERT_GE(cars.size(), 6u);
    // Sets drop duplicates, so a set as large as the car list proves that no two cars share the
    // value. They are also sorted, which puts the lowest value at begin() and the highest at
    // rbegin().
    std::set<int64_t> prices;
    std::set<int> gearboxes;
    std::set<std::string> ids;
    int withUniquePaint = 0;
    for (Engine::GameObject* car : cars) {
        const auto* stats = car->GetComponent<CarStats>();
        ASSERT_TRUE(stats) << car->name();
        prices.insert(stats->price);
        gearboxes.insert(stats->gearbox);
        ids.insert(stats->id);
        // The text form of a UUID: 32 hexadecimal digits and 4 hyphens.
        EXPECT_EQ(stats->id.size(), 36u) << car->name();
        EXPECT_EQ(stats->carName, car->name());
        if (!stats->uniquePaintTuning.empty()) ++withUniquePaint;
    }
    EXPECT_EQ(prices.size(), cars.size()) << "one price each, so the catalogue order is plain";
    // Together with the distinct prices above, this means exactly one free car, the one the lane
    // change test takes as its starter.
    EXPECT_EQ(*prices.begin(), 0) << "one car is free";
    EXPECT_EQ(*gearboxes.begin(), 4);
    EXPECT_EQ(*gearboxes.rbegin(), 7);
    EXPECT_EQ(ids.size(), cars.size());
    EXPECT_GE(withUniquePaint, 2);
}

TEST_F(CarContentTest, EveryTemplateCarriesWhatTheRaceAndGarageUse) {
    const std::vector<TuningId> paints{TuningId::RedPaint,   TuningId::WhitePaint,  TuningId::BluePaint,
                                       TuningId::BlackPaint, TuningId::SilverPaint, TuningId::PalettePaint};
    for (Engine::GameObject* templ : Cars()) {
        SCOPED_TRACE(templ->name());
        const auto* stats = templ->GetComponent<CarStats>();
        const auto* upgrades = templ->GetComponent<CarUpgradeStats>();
        const auto* car = templ->GetComponent<CarController>();
        // Fatal, because all three pointers are dereferenced further down.
        ASSERT_TRUE(stats && upgrades && car);
        EXPECT_TRUE(templ->GetComponent<CarAudio>());
        EXPECT_TRUE(templ->GetComponent<Engine::BoxCollider>());
        EXPECT_FALSE(templ->GetComponent<Engine::Rigidbody>()) << "the car adds its body at the start line";
        for (const char* child : {"Model", "Model/body", "LQ_Wheels", "HQ Wheels", "Model/brake_lights", "Smoke"})
            EXPECT_TRUE(templ->transform()->Find(child)) << child;
        for (const char* wheel : {"LQ_Wheels/Whl FL", "LQ_Wheels/Whl FR", "LQ_Wheels/Whl RL", "LQ_Wheels/Whl RR"})
            EXPECT_TRUE(templ->transform()->Find(wheel)) << wheel;
        // Other tests index both wheel lists from 0 to 3, so the count has to be exactly four.
        ASSERT_EQ(car->wheels.size(), 4u);
        ASSERT_EQ(car->hqWheels.size(), 4u);
        EXPECT_EQ(car->leftTurnSignals.size(), 2u);
        EXPECT_EQ(car->rightTurnSignals.size(), 2u);
        EXPECT_TRUE(car->brakesLights && car->bodyMesh && car->hqWheelsMesh && car->lqWheelsParent && car->hqWheelsParent);
        EXPECT_TRUE(car->paintMaterial);
        EXPECT_FALSE(car->baseMaterialCorelations.empty());

        for (const auto* list : {&upgrades->engineUpgrades, &upgrades->handlingUpgrades, &upgrades->brakingPowerUpgrades,
                                 &upgrades->accelerationUpgrades, &upgrades->topSpeedUpgrade}) {
            EXPECT_GE(list->size(), 5u);
            // A price of zero would make a level free, so each one must cost something.
            for (const auto& level : *list) EXPECT_GT(level.Price(), 0);
        }
        // The engine figures at the last level are the final values themselves, not additions.
        // Handling and braking below work the other way: the last bonus is added to the car's base
        // figure. Designer data that mixes up the two conventions fails here.
        EXPECT_FLOAT_EQ(upgrades->engineUpgrades.back().accelerationBonus, stats->fullyUpgradedAcceleration);
        EXPECT_FLOAT_EQ(upgrades->engineUpgrades.back().topSpeedBonus, stats->fullyUpgradedTopSpeed);
        EXPECT_FLOAT_EQ(stats->handling + upgrades->handlingUpgrades.back().handlingBonus, stats->fullyUpgradedHandling);
        EXPECT_FLOAT_EQ(stats->brakingPower + upgrades->brakingPowerUpgrades.back().brakingPowerBonus,
                        stats->fullyUpgradedBrakingPower);
        for (TuningId id : paints)
            EXPECT_TRUE(std::any_of(stats->paintTuning.begin(), stats->paintTuning.end(),
                                    [id](const auto& p) { return p->Id() == id; }))
                << TuningIdName(id);
        EXPECT_GE(stats->wheelsTuning.size(), 3u);
        // A default id that matches none of the sets would leave the car naming wheels it does not
        // offer.
        EXPECT_TRUE(std::any_of(stats->wheelsTuning.begin(), stats->wheelsTuning.end(),
                                [&](const auto& w) { return w->Id() == stats->defaultWheels; }))
            << "the default wheels are one of the car's sets";
    }
}

// Tyre and rim are children of each wheel object, so the wheel's own transform can spin and steer both.
void ExpectTyreAndRimOn(const Engine::GameObject* wheel, bool rightHand) {
    SCOPED_TRACE(wheel->name());
    const Engine::Transform* tyre = wheel->transform()->Find("tyre");
    const Engine::Transform* rim = wheel->transform()->Find("rim");
    // A fatal assertion leaves this helper only; the calling test carries on with the next wheel.
    ASSERT_TRUE(tyre && rim);
    for (const Engine::Transform* part : {tyre, rim}) {
        const auto* filter = part->gameObject()->GetComponent<Engine::MeshFilter>();
        ASSERT_TRUE(filter && filter->mesh && !filter->mesh->triangles.empty());
        EXPECT_TRUE(part->gameObject()->GetComponent<Engine::MeshRenderer>());
    }
    EXPECT_NE(tyre->gameObject()->GetComponent<Engine::MeshRenderer>()->material(),
              rim->gameObject()->GetComponent<Engine::MeshRenderer>()->material());
    // The tyre stands on the road and the rim faces outwards on both sides of the car.
    const ContentTest::Extent tyreExtent = ContentTest::MeshExtent(tyre->gameObject());
    const ContentTest::Extent rimExtent = ContentTest::MeshExtent(rim->gameObject());
    // The lowest point of the tyre may be 1.5 cm above or below the road at y = 0.
    EXPECT_NEAR(tyreExtent.lo.y, 0.0f, 0.015f);
    const float centre = wheel->transform()->position().x;
    // The middle of the rim is compared with the wheel's own position across the car. Right-hand
    // wheels must have it at larger x and left-hand ones at smaller x, so a wheel mounted the
    // wrong way round is noticed.
    const float rimMiddle = (rimExtent.lo.x + rimExtent.hi.x) * 0.5f;
    if (rightHand)
        EXPECT_GT(rimMiddle, centre);
    else
        EXPECT_LT(rimMiddle, centre);
}

TEST_F(CarContentTest, FourWheelsOfTyreAndRimStandOnTheRoadBuiltInAndFromEveryWheelSet) {
    for (Engine::GameObject* templ : Cars()) {
        SCOPED_TRACE(templ->name());
        const auto* car = templ->GetComponent<CarController>();
        ASSERT_EQ(car->wheels.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            // Odd indexes are the right-hand wheels, as the order is front left, front right, rear
            // left, rear right.
            ExpectTyreAndRimOn(car->wheels[i]->gameObject(), i % 2 == 1);
            ExpectTyreAndRimOn(car->hqWheels[i].Get(), i % 2 == 1);
        }
        const auto* stats = templ->GetComponent<CarStats>();
        for (const auto& set : stats->wheelsTuning) {
            SCOPED_TRACE(set->Name());
            // The set goes onto a copy, so the template keeps its built-in wheels for the tests
            // and sets that follow.
            CarController* copy = Engine::Instantiate(templ)->GetComponent<CarController>();
            Frames(1);
            copy->SetWheels(std::dynamic_pointer_cast<IWheelTuning>(set));
            // A frame passes after the swap, so the wheels are checked in their settled state.
            Frames(1);
            for (size_t i = 0; i < 4; ++i) {
                ExpectTyreAndRimOn(copy->wheels[i]->gameObject(), i % 2 == 1);
                ExpectTyreAndRimOn(copy->hqWheels[i].Get(), i % 2 == 1);
            }
            Engine::Object::Destroy(copy->gameObject());
            Frames(1);
        }
    }
}

TEST_F(CarContentTest, BodiesFillTheirCollidersAndStayInside) {
    for (Engine::GameObject* templ : Cars()) {
        SCOPED_TRACE(templ->name());
        const auto* collider = templ->GetComponent<Engine::BoxCollider>();
        // The two opposite corners of the collider box, from its centre and half its size.
        const Engine::Vector3 lo = collider->center() - collider->size() * 0.5f, hi = collider->center() + collider->size() * 0.5f;
        const ContentTest::Extent body = ContentTest::MeshExtent(templ->transform()->Find("Model")->gameObject());
        // Lamps, mirrors and wings may stand a little proud of the box; nothing more.
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(body.lo[axis], lo[axis] - 0.12f) << "axis " << axis;
            EXPECT_LE(body.hi[axis], hi[axis] + 0.12f) << "axis " << axis;
        }
        // The lower limits: 90% of the box's width, 97% of its length, and a roof at most 5 cm
        // under its top. A much smaller body would be hit where nothing is seen.
        EXPECT_GE(body.hi.x - body.lo.x, collider->size().x * 0.9f);
        EXPECT_GE(body.hi.z - body.lo.z, collider->size().z * 0.97f);
        EXPECT_GE(body.hi.y, hi.y - 0.05f);
    }
}

TEST_F(CarContentTest, ABodyThatCannotBeBuiltIsLoggedAndTheCarGetsAPlainOne) {
    Engine::StorageTest::TempFolder assets;
    // Tunings and materials are copied from the real assets, so cars.json is the one file that
    // differs and the errors counted below come from it.
    for (const char* file : {"tunings.json", "materials.json"})
        std::filesystem::copy_file(std::string(KORVANE_ASSETS_DIR) + "/" + file, assets / file);
    // Backwards asks for a roof spoiler besides its bad windscreen, which lets the test see that
    // the plain body drops extras too. Fine is the control: it must build without an error.
    std::ofstream(assets / "cars.json") << R"({"cars": [
        {"id": "00000000-0000-4000-8000-000000000001", "name": "Backwards", "defaultWheels": "Wheel0",
         "body": {"length": 4, "windscreen": 0.2, "extras": ["roofSpoiler"]}},
        {"id": "00000000-0000-4000-8000-000000000002", "name": "Odd Extra", "defaultWheels": "Wheel0",
         "body": {"length": 4, "extras": ["jetEngine"]}},
        {"id": "00000000-0000-4000-8000-000000000003", "name": "Fine", "defaultWheels": "Wheel0", "body": {"length": 4}}
    ]})";
    setenv("KORVANE_ASSETS", assets.path.c_str(), 1);
    // SetUp has already built the real content once; what that logged must not count towards this
    // build.
    logged.clear();
    BuildCarContent();
    // Unset before the first assertion. A fatal failure leaves the test at once, and the variable
    // would otherwise still point at the temporary folder in later tests.
    unsetenv("KORVANE_ASSETS");
    // One error for each bad car and none for the good one. They are expected in file order, which
    // is what lets the lines below match them by index.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("Backwards"), std::string::npos);
    EXPECT_NE(logged[0].find("\"windscreen\""), std::string::npos);
    EXPECT_NE(logged[1].find("jetEngine"), std::string::npos);
    // All three cars must be loadable, since a bad body costs a car its shape and not its place in
    // the catalogue.
    for (const char* name : {"Backwards", "Odd Extra", "Fine"}) {
        SCOPED_TRACE(name);
        Engine::GameObject* car = Engine::Resources::Load(std::string("Cars Collection/") + name);
        ASSERT_TRUE(car);
        const Engine::Transform* body = car->transform()->Find("Model/body");
        ASSERT_TRUE(body);
        EXPECT_FALSE(body->gameObject()->GetComponent<Engine::MeshFilter>()->mesh->triangles.empty());
        EXPECT_FALSE(car->transform()->Find("Model/roof_spoiler")) << "a plain body has no extras";
    }
}

TEST_F(CarContentTest, DriveCurvesHaveTheShapesTheModelAssumes) {
    const MonoStaticData* holder = MonoStaticData::Instance();
    ASSERT_TRUE(holder);
    const auto& gears = holder->GearsDistribution();
    EXPECT_FLOAT_EQ(gears.Evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(gears.Evaluate(1.0f), 1.0f);
    // Below anything the curve should return, so the first sample, 0, counts as a rise.
    float last = -1.0f;
    // A step of 1/64 is exact in binary, so the loop lands on 1.0 itself and takes 65 samples.
    for (float x = 0.0f; x <= 1.0f; x += 1.0f / 64.0f) {
        EXPECT_GT(gears.Evaluate(x), last) << x;
        last = gears.Evaluate(x);
    }
    // Each gear of a five-speed box spans more speed than the one before: brisk first gears, a long top gear.
    float previousSpan = 0.0f;
    for (int g = 0; g < 5; ++g) {
        // Gear g covers the stretch of the curve from g/5 to (g+1)/5. A curve of x squared, for
        // example, gives spans of 0.04, 0.12, 0.20, 0.28 and 0.36, which would pass; a straight
        // line gives equal spans and would not.
        const float span = gears.Evaluate((g + 1) / 5.0f) - gears.Evaluate(g / 5.0f);
        EXPECT_GT(span, previousSpan) << "gear " << g;
        previousSpan = span;
    }
    // Full steering by 36 km/h: the curve is at its highest at 1.
    const auto& steer = holder->SteerDistribution();
    EXPECT_GT(steer.Evaluate(1.0f), 0.0f);
    for (float s = 0.0f; s <= 1.0f; s += 1.0f / 64.0f) EXPECT_LE(steer.Evaluate(s), steer.Evaluate(1.0f)) << s;
    EXPECT_GT(holder->SpeedTorque().Evaluate(0.3f), 0.0f);
}

TEST_F(CarContentTest, ShownZeroTo100MatchesEveryCarAtEveryEngineLevel) {
    // The measured run presses the throttle and nothing else, so the gears have to change by
    // themselves.
    UserData::SetAutoChangeGears(true);
    for (Engine::GameObject* templ : Cars()) {
        const auto* templStats = templ->GetComponent<CarStats>();
        const size_t levels = templ->GetComponent<CarUpgradeStats>()->engineUpgrades.size();
        // The bound is inclusive: level 0 is the car as bought and the last level has every engine
        // upgrade, so a car with five upgrades is driven six times.
        for (size_t level = 0; level <= levels; ++level) {
            CarController* car = Engine::Instantiate(templ)->GetComponent<CarController>();
            auto record = std::make_shared<UserCarData>(templStats->id);
            record->EngineUpgradeLevel = static_cast<int>(level);
            car->SetUserData(record);
            // Read before the run, from the car as it stands with its upgrades applied.
            const float shown = car->SecondsTo100();
            const float measured = MeasureZeroTo100(car);
            // Half a second either way: a car shown at 6.2 s may measure from 5.7 to 6.7.
            EXPECT_NEAR(measured, shown, 0.5f) << templ->name() << " engine level " << level << " measured " << measured;
            if (level == levels) {
                // The fully upgraded figure is stored separately in the stats, so it is held
                // against the same measurement.
                EXPECT_NEAR(measured, templStats->fullyUpgradedSecondsTo100, 0.5f) << templ->name() << " fully upgraded";
            }
            Engine::Object::Destroy(car->gameObject());
            Frames(1);
        }
    }
}

}  // namespace
}  // namespace Korvane::CarTest
