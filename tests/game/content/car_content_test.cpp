// The player's car templates from designer data: what the race and the garage rely on, and 0-100 figures
// that match what each car does from a standing start.
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "game/content/car_content.h"
#include "game/content/tuning_content.h"
#include "game/hud/gameplay_input.h"
#include "game/shared/static_data.h"
#include "game/shared/tuning_interfaces.h"
#include "tests/game/vehicle/car_test_support.h"

namespace Korvane::CarTest {
namespace {

class CarContentTest : public CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        errors = Engine::Log::AddListener([this](Engine::LogLevel level, std::string_view text) {
            if (level == Engine::LogLevel::Error) logged.emplace_back(text);
        });
        // The designer curves, not the plain ones of the other car tests.
        Engine::Object::Destroy(curves->gameObject());
        Frames(1);
        CreateMonoStaticData();
        BuildCarContent();
    }
    void TearDown() override {
        Engine::Log::RemoveListener(errors);
        CarFixture::TearDown();
    }

    static std::vector<Engine::GameObject*> Cars() { return Engine::Resources::LoadAll("Cars Collection"); }

    // Seconds from a standing start at full throttle (automatic gears, the start taken with idle revs)
    // until the car shows 100 km/h.
    static float MeasureZeroTo100(CarController* car) {
        car->SetCarState(CarState::Cinematic);
        Frames(1);
        car->SetCarState(CarState::Racing);
        car->Accelerate(true);
        int frames = 0;
        while (car->CurrentSpeed() < 100.0f && frames < 50 * 60) {
            Frames(1);
            ++frames;
        }
        return static_cast<float>(frames) / 50.0f;
    }

    // Seconds from pressing a turn button at 120 km/h, held, until the car has moved one lane (3.6 m) across,
    // at the game's 30 frames a second. The button ramps as the race input's does.
    static float MeasureLaneChange(CarController* car) {
        StartRacing(car);
        PastStartBoost();
        SetSpeed(car, 120.0f / 3.6f);
        const float startX = car->transform()->position().x;
        const double frame = 1.0 / 30.0;
        float input = 0.0f;
        int frames = 0;
        while (car->transform()->position().x - startX < StaticData::laneSize && frames < 30 * 10) {
            input = std::min(input + GameplayInput::ButtonSteerRate * static_cast<float>(frame),
                             StaticData::steeringMaxRotateButtons);
            car->Steer(input);
            Engine::Runtime::Step(frame);
            ++frames;
        }
        return static_cast<float>(frames * frame);
    }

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
    float starter = -1.0f;
    for (Engine::GameObject* templ : Cars()) {
        const auto* templStats = templ->GetComponent<CarStats>();
        const int levels = static_cast<int>(templ->GetComponent<CarUpgradeStats>()->handlingUpgrades.size());
        for (int level : {0, levels}) {
            CarController* car = Engine::Instantiate(templ)->GetComponent<CarController>();
            auto record = std::make_shared<UserCarData>(templStats->id);
            record->HandlingUpgradeLevel = level;
            car->SetUserData(record);
            measured.push_back({templ->name(), level, car->Handling(), MeasureLaneChange(car)});
            if (templStats->price == 0 && level == 0) starter = measured.back().seconds;
            Engine::Object::Destroy(car->gameObject());
            Frames(1);
        }
    }
    ASSERT_GT(starter, 0.0f) << "no free car in the catalogue";
    EXPECT_GE(starter, 0.5f);
    EXPECT_LE(starter, 0.8f);
    const auto best = std::max_element(measured.begin(), measured.end(),
                                       [](const Measured& a, const Measured& b) { return a.handling < b.handling; });
    EXPECT_LT(best->seconds, starter) << best->car << " at handling " << best->handling;
    // More handling never makes the change slower.
    for (const Measured& a : measured)
        for (const Measured& b : measured)
            if (a.handling > b.handling) {
                EXPECT_LE(a.seconds, b.seconds) << a.car << " against " << b.car;
            }
}

TEST_F(CarContentTest, DataBuildsWithoutErrors) { EXPECT_TRUE(logged.empty()) << logged.front(); }

TEST_F(CarContentTest, CatalogueSpansTheGarage) {
    const auto cars = Cars();
    ASSERT_GE(cars.size(), 6u);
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
        EXPECT_EQ(stats->id.size(), 36u) << car->name();
        EXPECT_EQ(stats->carName, car->name());
        if (!stats->uniquePaintTuning.empty()) ++withUniquePaint;
    }
    EXPECT_EQ(prices.size(), cars.size()) << "one price each, so the catalogue order is plain";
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
        ASSERT_TRUE(stats && upgrades && car);
        EXPECT_TRUE(templ->GetComponent<CarAudio>());
        EXPECT_TRUE(templ->GetComponent<Engine::BoxCollider>());
        EXPECT_FALSE(templ->GetComponent<Engine::Rigidbody>()) << "the car adds its body at the start line";
        for (const char* child : {"Model", "Model/body", "LQ_Wheels", "HQ Wheels", "Model/brake_lights", "Smoke"})
            EXPECT_TRUE(templ->transform()->Find(child)) << child;
        for (const char* wheel : {"LQ_Wheels/Whl FL", "LQ_Wheels/Whl FR", "LQ_Wheels/Whl RL", "LQ_Wheels/Whl RR"})
            EXPECT_TRUE(templ->transform()->Find(wheel)) << wheel;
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
            for (const auto& level : *list) EXPECT_GT(level.Price(), 0);
        }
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
        EXPECT_TRUE(std::any_of(stats->wheelsTuning.begin(), stats->wheelsTuning.end(),
                                [&](const auto& w) { return w->Id() == stats->defaultWheels; }))
            << "the default wheels are one of the car's sets";
    }
}

TEST_F(CarContentTest, DriveCurvesHaveTheShapesTheModelAssumes) {
    const MonoStaticData* holder = MonoStaticData::Instance();
    ASSERT_TRUE(holder);
    const auto& gears = holder->GearsDistribution();
    EXPECT_FLOAT_EQ(gears.Evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(gears.Evaluate(1.0f), 1.0f);
    float last = -1.0f;
    for (float x = 0.0f; x <= 1.0f; x += 1.0f / 64.0f) {
        EXPECT_GT(gears.Evaluate(x), last) << x;
        last = gears.Evaluate(x);
    }
    // Each gear of a five-speed box spans more speed than the one before: brisk first gears, a long top gear.
    float previousSpan = 0.0f;
    for (int g = 0; g < 5; ++g) {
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
    UserData::SetAutoChangeGears(true);
    for (Engine::GameObject* templ : Cars()) {
        const auto* templStats = templ->GetComponent<CarStats>();
        const size_t levels = templ->GetComponent<CarUpgradeStats>()->engineUpgrades.size();
        for (size_t level = 0; level <= levels; ++level) {
            CarController* car = Engine::Instantiate(templ)->GetComponent<CarController>();
            auto record = std::make_shared<UserCarData>(templStats->id);
            record->EngineUpgradeLevel = static_cast<int>(level);
            car->SetUserData(record);
            const float shown = car->SecondsTo100();
            const float measured = MeasureZeroTo100(car);
            EXPECT_NEAR(measured, shown, 0.5f) << templ->name() << " engine level " << level << " measured " << measured;
            if (level == levels) {
                EXPECT_NEAR(measured, templStats->fullyUpgradedSecondsTo100, 0.5f) << templ->name() << " fully upgraded";
            }
            Engine::Object::Destroy(car->gameObject());
            Frames(1);
        }
    }
}

}  // namespace
}  // namespace Korvane::CarTest
