// Shared by the traffic tests: a small race scene (race controller, player car, spawner, road) whose player
// car is held at a chosen speed, a plain traffic model, road pieces with chosen lanes, and obstacles on the
// traffic layer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/animation_curve.h"
#include "engine/physics/physics.h"
#include "engine/resources/resources.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/settings_store.h"
#include "game/flow/gameplay_controller.h"
#include "game/shared/mono_static_data.h"
#include "game/shared/static_data.h"
#include "game/profile/user_data.h"
#include "game/traffic/ai_car.h"
#include "game/traffic/ai_cars_controller.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_stats.h"
#include "game/vehicle/wheel_controller.h"
#include "game/world/road_generator.h"
#include "game/world/road_scriptable_setup.h"
#include "game/world/road_segment.h"
#include "tests/game/game_test.h"

namespace Korvane::TrafficTest {

// Holds the player's car at `speed` (m/s) and reports its progress, as the drive model does while racing.
class PlayerPacer final : public Engine::Behaviour {
    ENGINE_COMPONENT(PlayerPacer)
public:
    float speed = 0.0f;
    void FixedUpdate() override {
        auto* race = GameplayController::Instance();
        CarController* car = race ? race->CurrentCar() : nullptr;
        if (!car || !car->PhysicsBody()) return;
        car->PhysicsBody()->SetVelocity(Engine::Vector3::forward() * speed);
        race->UpdateSystems(car->transform()->position().z);
    }
};

struct Lane {
    float x;  // lane units from the segment origin
    bool opposite;
};

inline const std::vector<Lane> kTwoEachWay{{0.5f, false}, {1.5f, false}, {-0.5f, true}, {-1.5f, true}};

class TrafficFixture : public Testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Engine::Random::Global().Seed(7);
    }

    // A car template marked for traffic: 4.4 m long, front wheels 1.3 m ahead of its centre, rear 1.2 m behind.
    static void RegisterTrafficModel(const std::string& name = "Test Saloon", bool useForAI = true) {
        Engine::GameObject* root = Engine::GameObject::CreateTemplate(name);
        auto* stats = root->AddComponent<CarStats>();
        stats->distanceToFrontWheels = 1.3f;
        stats->distanceToBackWheels = 1.2f;
        stats->bodyWidth = 1.8f;
        auto* car = root->AddComponent<CarController>();
        car->useForAI = useForAI;
        car->BodyAIExtraWidth = 0.2f;
        auto* collider = root->AddComponent<Engine::BoxCollider>();
        collider->SetSize({1.8f, 1.4f, 4.4f});
        collider->SetCenter({0.0f, 0.7f, 0.0f});
        Engine::GameObject* model = Template("Model", root);
        Template("left_turn_signal", model);
        Template("Left_Turn_Signal rear", model);
        Template("right_turn_signal", model);
        Engine::GameObject* wheels = Template("LQ_Wheels", root);
        car->lqWheelsParent = wheels->transform();
        for (const char* wheel : {"Whl FL", "Whl FR", "Whl RL", "Whl RR"})
            car->wheels.push_back(Template(wheel, wheels)->AddComponent<WheelController>());
        Engine::Resources::RegisterTemplate("AI Cars Collection/" + name, root);
    }

    // A road piece in the default folder; its origin is its near end.
    static void RegisterSegment(const std::string& name, const std::string& start, const std::string& end,
                                const std::vector<Lane>& lanes, float length = 50.0f) {
        Engine::GameObject* root = Engine::GameObject::CreateTemplate(name);
        auto* segment = root->AddComponent<RoadSegment>();
        segment->startSocket = start;
        segment->endSocket = end;
        for (const Lane& lane : lanes) segment->Lanes.emplace_back(Engine::Vector3{lane.x, 0.0f, 0.0f}, lane.opposite);
        Engine::GameObject* connection = Template("Connection", root);
        connection->transform()->SetLocalPosition({0.0f, 0.0f, length});
        segment->connectionPoint = connection->transform();
        Engine::Resources::RegisterTemplate(StaticData::segmentsPath + "/" + name, root);
    }

    // Loads the race with the models and pieces registered so far. The player's car ends up at x 1.8, z 10
    // (the race controller's start offset), waiting at the start line with its body in place.
    void LoadRace(GameMode mode, std::shared_ptr<RoadScriptableSetup> setup = nullptr) {
        StaticData::SetCurrentGameMode(mode);
        if (setup) StaticData::SetRoadSetup(setup);
        Engine::SceneManager::ClearRegistry();
        Engine::SceneManager::RegisterScene(0, "Traffic Test", [this](Engine::Scene& scene) {
            Engine::GameObject* holder = Engine::GameObject::Create("MonoStaticData", &scene);
            auto* curves = holder->AddComponent<MonoStaticData>();
            curves->gearsDistribution = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
            curves->speedTorque = Engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
            curves->steerDistribution = Engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);

            Engine::GameObject* carObject = Engine::GameObject::Create("Player Car", &scene);
            carObject->AddComponent<CarStats>()->id = "player";
            player = carObject->AddComponent<CarController>();
            auto* collider = carObject->AddComponent<Engine::BoxCollider>();
            collider->SetSize({1.8f, 1.3f, 4.2f});
            collider->SetCenter({0.0f, 0.8f, 0.0f});

            Engine::GameObject::Create("GameplayController", &scene)->AddComponent<GameplayController>();
            spawner = Engine::GameObject::Create("AICarsController", &scene)->AddComponent<AICarsController>();
            Engine::GameObject::Create("RoadGenerator", &scene)->AddComponent<RoadGenerator>();
            pacer = Engine::GameObject::Create("Pacer", &scene)->AddComponent<PlayerPacer>();
        });
        Engine::SceneManager::LoadScene(0);
        Frames(1);
        ASSERT_EQ(GameplayController::Instance()->CurrentCar(), player);
    }

    // A setup whose routines never come round to a wave, for tests that place cars themselves.
    static std::shared_ptr<RoadScriptableSetup> QuietSetup() {
        auto setup = std::make_shared<RoadScriptableSetup>();
        setup->minCarSameLaneSpawnDelay = setup->maxCarSameLaneSpawnDelay = 1e6f;
        setup->minCarOppositeLaneSpawnDelay = setup->maxCarOppositeLaneSpawnDelay = 1e6f;
        return setup;
    }

    float PlayerZ() const { return player->transform()->position().z; }
    RoadSegment* Segment(size_t index) const { return RoadGenerator::Instance()->Segments().at(index).Get(); }

    // A placed car moved to (x, z); its lane and segment are those it was placed on.
    AICar* PlaceCar(bool oncoming, float x, float z, size_t segment = 0) {
        AICar* car = spawner->InstantiateAICar(oncoming, 0, Segment(segment));
        if (car) car->transform()->SetPosition({x, 0.0f, z});
        return car;
    }

    // Something standing on the traffic layer: a traffic car when `traffic`, else any other body.
    static Engine::GameObject* Obstacle(Engine::Vector3 position, bool traffic, Engine::Vector3 size = {1.8f, 1.4f, 4.4f}) {
        Engine::GameObject* go = Engine::GameObject::Create(traffic ? "Parked Traffic" : "Obstacle");
        go->SetActive(false);
        go->SetLayer(AICar::kTrafficLayer);
        go->transform()->SetPosition(position);
        auto* body = go->AddComponent<Engine::Rigidbody>();
        body->SetUseGravity(false);
        body->SetIsKinematic(true);
        auto* collider = go->AddComponent<Engine::BoxCollider>();
        collider->SetSize(size);
        collider->SetCenter({0.0f, 0.7f, 0.0f});
        if (traffic) {
            auto* stats = go->AddComponent<CarStats>();
            stats->distanceToFrontWheels = 1.3f;
            stats->distanceToBackWheels = 1.2f;
            go->AddComponent<AICar>();
        }
        go->SetActive(true);
        return go;
    }

    // Frames of 1/50 s: one physics step each.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Runtime::Step(1.0 / 50.0);
    }
    static void Seconds(double seconds) { Frames(static_cast<int>(seconds * 50.0 + 0.5)); }

    CarController* player = nullptr;
    AICarsController* spawner = nullptr;
    PlayerPacer* pacer = nullptr;

private:
    static Engine::GameObject* Template(const std::string& name, Engine::GameObject* parent) {
        Engine::GameObject* child = Engine::GameObject::CreateTemplate(name);
        child->SetParent(parent, false);
        return child;
    }

};

}  // namespace Korvane::TrafficTest
