// Shared by the car tests: a fresh runtime and profile folder, plain drive curves whose values are easy to
// reason about, and a small car built the way the templates are (stats, upgrades, wheels, smoke).
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/animation_curve.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/resources/resources.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/settings_store.h"
#include "game/shared/mono_static_data.h"
#include "game/profile/user_data.h"
#include "game/audio/car_audio.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_stats.h"
#include "game/vehicle/car_upgrade_stats.h"
#include "game/vehicle/wheel_controller.h"
#include "tests/game/game_test.h"

namespace Korvane::CarTest {

struct CarSetup {
    int gearbox = 4;
    float topSpeed = 144.0f;  // km/h; 40 m/s, and gear limits of whole m/s with linear gears
    float acceleration = 15.0f;
    float handling = 4.0f;
    float brakingPower = 20.0f;
};

class CarFixture : public Testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();

        Engine::GameObject* holder = Engine::GameObject::Create("MonoStaticData");
        curves = holder->AddComponent<MonoStaticData>();
        // Straight, with keys on the quarters so the limits of a four-gear car are exact.
        curves->gearsDistribution = Engine::AnimationCurve({{0.0f, 0.0f, 1.0f, 1.0f},
                                                            {0.25f, 0.25f, 1.0f, 1.0f},
                                                            {0.5f, 0.5f, 1.0f, 1.0f},
                                                            {0.75f, 0.75f, 1.0f, 1.0f},
                                                            {1.0f, 1.0f, 1.0f, 1.0f}});
        curves->speedTorque = Engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
        curves->steerDistribution = Engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    }

    // Built inactive so the car wakes with its wheels in place, as a copy of a template does.
    CarController* MakeCar(const CarSetup& setup = {}) {
        Engine::GameObject* root = Engine::GameObject::Create("Test Car");
        root->SetActive(false);
        stats = root->AddComponent<CarStats>();
        stats->id = "test-car";
        stats->gearbox = setup.gearbox;
        stats->topSpeed = setup.topSpeed;
        stats->acceleration = setup.acceleration;
        stats->handling = setup.handling;
        stats->brakingPower = setup.brakingPower;
        stats->defaultColor = Engine::Color(0.2f, 0.4f, 0.6f, 1.0f);
        upgrades = root->AddComponent<CarUpgradeStats>();
        upgrades->carStats = stats;
        root->AddComponent<CarAudio>();
        CarController* car = root->AddComponent<CarController>();
        Child(root, "Model");
        Engine::GameObject* low = Child(root, "LQ_Wheels");
        Engine::GameObject* high = Child(root, "HQ Wheels");
        car->lqWheelsParent = low->transform();
        car->hqWheelsParent = high->transform();
        car->hqWheelsMesh = high;
        const char* names[] = {"Whl FL", "Whl FR", "Whl RL", "Whl RR"};
        for (int i = 0; i < 4; ++i) {
            Engine::GameObject* wheel = Child(low, names[i]);
            wheel->transform()->SetLocalPosition({i % 2 == 0 ? -0.8f : 0.8f, 0.33f, i < 2 ? 1.3f : -1.2f});
            car->wheels.push_back(wheel->AddComponent<WheelController>());
            car->hqWheels.push_back(Child(high, std::string("Caliper ") + (names[i] + 4)));
        }
        Child(root, "Smoke")->AddComponent<Engine::ParticleSystem>();
        root->SetActive(true);
        // The car copies the figures of its stats the way the garage does for a car not owned yet.
        car->SetUserData(nullptr);
        return car;
    }

    static Engine::GameObject* Child(Engine::GameObject* parent, const std::string& name) {
        Engine::GameObject* child = Engine::GameObject::Create(name);
        child->SetParent(parent, false);
        return child;
    }

    // Frames of 1/50 s: one physics step each.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Runtime::Step(1.0 / 50.0);
    }
    static void Seconds(double seconds) { Frames(static_cast<int>(seconds * 50.0 + 0.5)); }

    // From the garage straight into the race, the way the race controller does it.
    static void StartRacing(CarController* car) {
        car->SetCarState(CarState::Cinematic);
        Frames(1);
        car->SetCarState(CarState::Racing);
    }
    // Lets the start boost run out, so the pedals act again.
    static void PastStartBoost() { Seconds(1.2); }

    static void SetSpeed(CarController* car, float metresPerSecond) {
        car->PhysicsBody()->SetVelocity(car->transform()->forward() * metresPerSecond);
    }

    MonoStaticData* curves = nullptr;
    CarStats* stats = nullptr;
    CarUpgradeStats* upgrades = nullptr;
};

}  // namespace Korvane::CarTest
