// The traffic models from designer data: what the spawner, the traffic cars and the trick scorer rely on.
#include "game/content/traffic_content.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "tests/game/content/model_bounds.h"
#include "tests/game/traffic/traffic_test_support.h"

namespace Korvane {
namespace {

// Adds an error recorder to the traffic fixture, so that a test can check both the models built
// and the complaints logged while building them.
class TrafficContentTest : public TrafficTest::TrafficFixture {
protected:
    void SetUp() override {
        TrafficFixture::SetUp();
        // Despite its name, errors holds the listener's id for removal, not a count. The text
        // arrives as a view and is copied into a string, so it can be read after the log call has
        // returned.
        errors = Engine::Log::AddListener([this](Engine::LogLevel level, std::string_view text) {
            if (level == Engine::LogLevel::Error) logged.emplace_back(text);
        });
    }
    void TearDown() override {
        // The listener captures this, so it must be gone before the fixture is destroyed.
        Engine::Log::RemoveListener(errors);
        // The environment belongs to the process and outlives the test; without this, a temporary
        // assets folder set by one test would be used by the next.
        unsetenv("KORVANE_ASSETS");
        TrafficFixture::TearDown();
    }

    // Reads what BuildTrafficContent has put in the collection, so a test calls that first.
    static std::vector<Engine::GameObject*> Models() { return Engine::Resources::LoadAll("AI Cars Collection"); }

    // Counts the object itself and all its descendants, by exact name.
    static int CountNamed(const Engine::GameObject* object, const std::string& name) {
        int n = object->name() == name ? 1 : 0;
        for (const auto& child : object->children()) n += CountNamed(child.get(), name);
        return n;
    }

    int errors = 0;
    std::vector<std::string> logged;
};

TEST_F(TrafficContentTest, EveryModelIsACarTemplateMarkedForTraffic) {
    BuildTrafficContent();
    // The message is evaluated only when the check fails, so front() is not reached on an empty
    // list.
    EXPECT_TRUE(logged.empty()) << logged.front();
    const auto models = Models();
    ASSERT_GE(models.size(), 6u);
    std::set<float> lengths;
    for (Engine::GameObject* model : models) {
        SCOPED_TRACE(model->name());
        const auto* car = model->GetComponent<CarController>();
        const auto* stats = model->GetComponent<CarStats>();
        const auto* collider = model->GetComponent<Engine::BoxCollider>();
        // This has to be an ASSERT, since the pointers are dereferenced right below.
        ASSERT_TRUE(car && stats && collider);
        EXPECT_TRUE(car->useForAI);
        EXPECT_GE(car->BodyAIExtraWidth, 0.0f);
        EXPECT_GT(stats->distanceToFrontWheels, 0.0f);
        EXPECT_GT(stats->distanceToBackWheels, 0.0f);
        EXPECT_GT(stats->bodyWidth, 1.5f);
        // The wheels sit under the body, inside its length.
        EXPECT_LT(stats->distanceToFrontWheels, collider->size().z * 0.5f);
        // The distances are held against half the length: on a body 4 long, each axle must be less
        // than 2 from the middle.
        EXPECT_LT(stats->distanceToBackWheels, collider->size().z * 0.5f);
        EXPECT_FLOAT_EQ(collider->size().x, stats->bodyWidth);
        // The set drops duplicates, so colour variants with the same body length count once.
        lengths.insert(collider->size().z);

        EXPECT_EQ(car->wheels.size(), 4u);
        EXPECT_TRUE(car->bodyMesh);
        EXPECT_GE(CountNamed(model, "left_turn_signal"), 2);
        EXPECT_GE(CountNamed(model, "right_turn_signal"), 2);
        // The model may hold more objects with the signal names, but the controller must have
        // picked up exactly two for each side.
        EXPECT_EQ(car->leftTurnSignals.size(), 2u);
        EXPECT_EQ(car->rightTurnSignals.size(), 2u);
        std::set<std::string> materials;
        for (auto* renderer : model->GetComponentsInChildren<Engine::MeshRenderer>(true)) {
            EXPECT_TRUE(renderer->material());
            // EXPECT_TRUE does not stop the test, so a missing material has to be stepped over
            // here.
            if (renderer->material()) materials.insert(renderer->material()->name);
        }
        EXPECT_TRUE(materials.count("Traffic Glass"));
        EXPECT_TRUE(materials.count("Traffic Head Lamp"));
        EXPECT_TRUE(materials.count("Traffic Tail Lamp"));
        EXPECT_TRUE(materials.count("Traffic Turn Signal"));
    }
    // Nine different bodies, from a small hatchback to a coach.
    EXPECT_GE(lengths.size(), 9u);
    // The set is sorted: its first element is the shortest body and its last the longest.
    EXPECT_LT(*lengths.begin(), 4.5f);
    EXPECT_GT(*lengths.rbegin(), 10.0f);
}

TEST_F(TrafficContentTest, BodiesFillTheirCollidersAndTheWheelsStandOnTheRoad) {
    BuildTrafficContent();
    for (Engine::GameObject* model : Models()) {
        SCOPED_TRACE(model->name());
        const auto* collider = model->GetComponent<Engine::BoxCollider>();
        // The box's lower and upper corners, half a size either side of its centre: a height of
        // 1.4 centred at 0.7 runs from 0 to 1.4.
        const Engine::Vector3 lo = collider->center() - collider->size() * 0.5f, hi = collider->center() + collider->size() * 0.5f;
        const ContentTest::Extent body = ContentTest::MeshExtent(model->transform()->Find("Model")->gameObject());
        // Lamps and bumpers stand a few centimetres proud; a roof sign or beacon stays inside.
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(body.lo[axis], lo[axis] - 0.08f) << "axis " << axis;
            EXPECT_LE(body.hi[axis], hi[axis] + 0.08f) << "axis " << axis;
        }
        // The checks above only stop the body from sticking out; these stop the box from being too
        // big for it. A collider 2 wide needs a body at least 1.9 wide.
        EXPECT_GE(body.hi.x - body.lo.x, collider->size().x * 0.95f);
        EXPECT_GE(body.hi.z - body.lo.z, collider->size().z * 0.98f);
        EXPECT_GE(body.hi.y, hi.y - 0.02f);
        const ContentTest::Extent wheels = ContentTest::MeshExtent(model->transform()->Find("LQ_Wheels")->gameObject());
        // The lowest wheel point must be within 0.01 of y = 0, or the car would float or sink.
        EXPECT_NEAR(wheels.lo.y, 0.0f, 0.01f);
    }
}

TEST_F(TrafficContentTest, PooledModelsLoseTheirCarControllerAndGoOnTheTrafficLayerWhenPlaced) {
    BuildTrafficContent();
    RegisterSegment("Plain", "22n", "22n", TrafficTest::kTwoEachWay);
    LoadRace(GameMode::NormalDrive, QuietSetup());
    Frames(1);
    const auto& pool = spawner->Pooler().Pool();
    // One pooled object per model, so the loop below covers each of them.
    ASSERT_EQ(pool.size(), Models().size());
    for (const auto& ref : pool) {
        Engine::GameObject* pooled = ref.Get();
        SCOPED_TRACE(pooled->name());
        // The template had a CarController, as the first test demands. The pooled copy swaps it
        // for an AICar, which must have the wheels and turn signals itself, while CarStats stays.
        EXPECT_EQ(pooled->GetComponent<CarController>(), nullptr);
        EXPECT_EQ(pooled->transform()->Find("HQ Wheels"), nullptr);
        EXPECT_TRUE(pooled->transform()->Find("LQ_Wheels")->gameObject()->activeSelf());
        const AICar* car = pooled->GetComponent<AICar>();
        ASSERT_TRUE(car);
        EXPECT_TRUE(pooled->GetComponent<CarStats>());
        EXPECT_EQ(car->Wheels.size(), 4u);
        EXPECT_EQ(car->LeftTurnSignals().size(), 2u);
        EXPECT_EQ(car->RightTurnSignals().size(), 2u);
    }
    AICar* placed = PlaceCar(false, 1.8f, PlayerZ() + 80.0f, 1);
    ASSERT_TRUE(placed);
    EXPECT_TRUE(placed->Stats());
    Frames(1);
    // Checked on a placed car after a frame has run, not on the waiting ones in the pool.
    EXPECT_EQ(placed->gameObject()->layer(), AICar::kTrafficLayer);
}

// One good entry and three bad ones. Each bad entry must cost exactly one error, logged in file
// order, and must not stop the rest.
TEST_F(TrafficContentTest, BadModelsAreLoggedAndLeftOutWhileTheOthersAreBuilt) {
    Engine::StorageTest::TempFolder assets;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the content is built.
    std::ofstream(assets / "traffic.json") << R"({"trafficCars": [
        {"name": "Good", "kind": "van", "length": 5, "width": 2, "height": 2.2,
         "distanceToFrontWheels": 1.6, "distanceToBackWheels": 1.5, "colors": ["#FFFFFF", "#000000"]},
        {"name": "Odd", "kind": "tractor"},
        {"kind": "bus"},
        {"name": "Long Wheelbase", "kind": "saloon", "length": 4, "distanceToFrontWheels": 2.5}
    ]})";
    // Must come before BuildTrafficContent, which then reads traffic.json from this folder;
    // TearDown clears the variable.
    setenv("KORVANE_ASSETS", assets.path.c_str(), 1);
    BuildTrafficContent();
    const auto models = Models();
    // The one good entry lists two colours and gives one model per colour, the second with a
    // number added to its name.
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models[0]->name(), "Good");
    EXPECT_EQ(models[1]->name(), "Good 2");
    // An unknown kind, a missing name, and front wheels 2.5 from the middle of a body only 4 long,
    // where half the length is 2.
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_NE(logged[0].find("Odd"), std::string::npos);
    EXPECT_NE(logged[0].find("\"kind\""), std::string::npos);
    EXPECT_NE(logged[1].find("\"name\""), std::string::npos);
    EXPECT_NE(logged[2].find("Long Wheelbase"), std::string::npos);
}

TEST_F(TrafficContentTest, TheRaceSceneGetsOneSpawner) {
    // The scene adds the traffic twice on purpose: the second call must leave the existing spawner
    // as the only one.
    Engine::SceneManager::RegisterScene(0, "Race", [](Engine::Scene& scene) {
        AddTrafficToGameScene(scene);
        AddTrafficToGameScene(scene);
    });
    Engine::SceneManager::LoadScene(0);
    EXPECT_EQ(Engine::FindObjectsOfType<AICarsController>().size(), 1u);
    EXPECT_TRUE(AICarsController::Instance());
}

}  // namespace
}  // namespace Korvane
