// What a wheel leaves behind when it skids, and which back lamps glow on which road.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/math/mathf.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "game/flow/gameplay_controller.h"
#include "game/shared/static_data.h"
#include "game/vehicle/ai_wheels.h"
#include "game/vehicle/car_lamps.h"
#include "tests/game/vehicle/car_test_support.h"

namespace Korvane {
namespace {

// Runs the skid, traffic-wheel and lamp components through simulated frames and checks the state
// they leave on scene objects. The fixture registers a trail template before each test, and
// MakeWheel builds just enough of a car for a wheel to find its smoke emitter. Tests add a
// component, run a frame so it can set itself up, then call it or change the scene and run more
// frames. The lamp tests also depend on the shared StaticData::TerrainType, which they set before
// the lamps exist.
class WheelControllerTest : public CarTest::CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        // Registering the template does not add to Trails(): the hidden-wheel test counts 0 with
        // it in place.
        Engine::GameObject* trail = Engine::GameObject::CreateTemplate("SkidTrail");
        trail->AddComponent<Engine::TrailRenderer>();
        Engine::Resources::RegisterTemplate("SkidTrail", trail);
    }
    // A body with the car's one smoke emitter and a rear wheel, with no car model to end skids on its own.
    static WheelController* MakeWheel() {
        Engine::GameObject* root = Engine::GameObject::Create("Car");
        Child(root, "Smoke")->AddComponent<Engine::ParticleSystem>();
        Engine::GameObject* wheel = Child(Child(root, "LQ_Wheels"), "Whl RL");
        // Offsets on both the wheel and the root make a mix-up of local and world positions show:
        // the wheel ends up at (2.2, 0.33, 38.8), far from its local values.
        wheel->transform()->SetLocalPosition({-0.8f, 0.33f, -1.2f});
        root->transform()->SetPosition({3, 0, 40});
        return wheel->AddComponent<WheelController>();
    }
    static int Trails() { return static_cast<int>(Engine::FindObjectsOfType<Engine::TrailRenderer>().size()); }
};

TEST_F(WheelControllerTest, OneSkidDrawsOneTrailThatStaysTenSecondsAfterTheSkid) {
    WheelController* wheel = MakeWheel();
    // skidParticles is read only after this frame, which gives the wheel time to look up the
    // emitter.
    Frames(1);
    Engine::ParticleSystem* smoke = wheel->skidParticles.Get();
    ASSERT_NE(smoke, nullptr);
    // Five calls on five frames must extend one trail, while each call adds one particle; hence 1
    // trail and 5 particles below.
    for (int i = 0; i < 5; ++i) {
        wheel->EmitTyreSmoke();
        Frames(1);
    }
    EXPECT_TRUE(wheel->Skidding());
    EXPECT_EQ(Trails(), 1);
    EXPECT_EQ(smoke->particleCount(), 5);
    // The puff leaves from where the tyre meets the road.
    const Engine::Vector3 contact = wheel->transform()->position() - Engine::Vector3::up() * WheelController::kContactOffset;
    EXPECT_NEAR((smoke->transform()->position() - contact).Magnitude(), 0.0f, 1e-4f);

    wheel->EndSkidTrail();
    EXPECT_FALSE(wheel->Skidding());
    EXPECT_FALSE(smoke->isPlaying());
    const auto trails = Engine::FindObjectsOfType<Engine::TrailRenderer>();
    ASSERT_EQ(trails.size(), 1u);
    // The finished trail hangs under a shared parent instead of the wheel, so it can stay on the
    // road while the car drives on.
    EXPECT_EQ(trails[0]->transform()->parent(), WheelController::SkidTrailsDetachedParent());
    // The two waits bracket the ten seconds: the trail is still there at 9.8 s and gone at 10.2 s.
    Seconds(9.8);
    EXPECT_EQ(Trails(), 1);
    Seconds(0.4);
    EXPECT_EQ(Trails(), 0);

    // The next skid starts a trail of its own.
    wheel->EmitTyreSmoke();
    Frames(1);
    EXPECT_EQ(Trails(), 1);
}

TEST_F(WheelControllerTest, AHiddenWheelLeavesNoSmokeAndNoTrail) {
    WheelController* wheel = MakeWheel();
    Frames(1);
    // Hidden only after a first frame, so skidParticles is already set and its particle count can
    // be read at the end.
    wheel->gameObject()->SetActive(false);
    wheel->EmitTyreSmoke();
    Frames(1);
    EXPECT_FALSE(wheel->Skidding());
    EXPECT_EQ(Trails(), 0);
    EXPECT_EQ(wheel->skidParticles->particleCount(), 0);
}

TEST_F(WheelControllerTest, ACarWithoutASmokeEmitterSaysWhichWheel) {
    // The capture has to exist before the wheel's first frame, because that is when the warning is
    // logged.
    Engine::StorageTest::LogCapture log;
    Engine::GameObject* root = Engine::GameObject::Create("Bare Car");
    Engine::GameObject* wheel = Child(root, "Whl RL");
    auto* controller = wheel->AddComponent<WheelController>();
    Frames(1);
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_EQ(log.warnings[0], "No particle system found on car to generate smoke particles: Whl RL");
    // Without an emitter the call must still return normally, and it must not count as a skid.
    controller->EmitTyreSmoke();
    EXPECT_FALSE(controller->Skidding());
}

TEST_F(WheelControllerTest, TrafficWheelsRollWithTheirSpeed) {
    // Needed for the wheels to turn at all; the headless test below leaves it out and sees speed
    // stay at 0.
    Testing::ActAsWindowed();
    Engine::GameObject* root = Engine::GameObject::Create("Traffic");
    auto* body = root->AddComponent<Engine::Rigidbody>();
    // With gravity off, the body has only the velocity the test gives it.
    body->SetUseGravity(false);
    auto* wheel = Child(root, "Whl FL")->AddComponent<AIWheels>();
    wheel->radius = 0.5f;
    Frames(1);
    // The roll is measured from this reading, so the wheel's starting angle does not matter.
    const float still = wheel->speed;
    Frames(10);
    EXPECT_FLOAT_EQ(wheel->speed, still);
    // 2 m/s for 0.2 s is 0.4 m of road: 0.8 rad on a 0.5 m wheel.
    body->SetVelocity(root->transform()->forward() * 2.0f);
    Frames(10);
    // Despite its name, speed holds an accumulated angle in degrees: 0.8 rad is about 45.8. One
    // frame adds about 4.6 degrees, so a tolerance of 1 still catches a single missed or extra
    // frame.
    EXPECT_NEAR(wheel->speed - still, 0.8f * Engine::Mathf::Rad2Deg, 1.0f);
}

TEST_F(WheelControllerTest, HeadlessTrafficWheelsStandStill) {
    Engine::GameObject* root = Engine::GameObject::Create("Traffic");
    auto* body = root->AddComponent<Engine::Rigidbody>();
    body->SetUseGravity(false);
    auto* wheel = Child(root, "Whl FL")->AddComponent<AIWheels>();
    body->SetVelocity(root->transform()->forward() * 2.0f);
    Frames(10);
    EXPECT_FLOAT_EQ(wheel->speed, 0.0f);
}

// One row of the lamp table. backLit is compared with the sprite's enabled flag, tailShown with
// the object's own active flag.
struct LampCase {
    TerrainType road;
    bool inRace;
    bool backLit;
    bool tailShown;
};

// Serves both TEST_P and TEST_F. A TEST_F body here must not call GetParam(), since no parameter
// is set for it.
class LampTest : public CarTest::CarFixture, public ::testing::WithParamInterface<LampCase> {};

TEST_P(LampTest, BackLampsGlowOnlyOnTheNightCityRoadInTheRace) {
    const LampCase c = GetParam();
    StaticData::TerrainType = c.road;
    // Being in a race is represented only by a GameplayController in the scene, created before the
    // lamps get their first frame.
    if (c.inRace) Engine::GameObject::Create("GameplayController")->AddComponent<GameplayController>();
    Engine::GameObject* body = Engine::GameObject::Create("Model");
    auto* back = Child(body, "back_light");
    back->AddComponent<Engine::SpriteRenderer>();
    back->AddComponent<PlayerBackLights>();
    auto* tail = Child(body, "Tail Lamp Glow");
    tail->AddComponent<TailLight>();
    Frames(1);
    // The two lamps go dark in different ways: the back light keeps its object and disables the
    // sprite, while the tail light deactivates its whole object.
    EXPECT_EQ(back->GetComponent<Engine::SpriteRenderer>()->enabled, c.backLit);
    EXPECT_EQ(tail->activeSelf(), c.tailShown);
}

// The two cityNight rows differ only in the race flag, which shows that the back lamps need the
// race and the tail lamps need only the night road.
INSTANTIATE_TEST_SUITE_P(Roads, LampTest,
                         ::testing::Values(LampCase{TerrainType::desert, true, false, false},
                                           LampCase{TerrainType::farm, true, false, false},
                                           LampCase{TerrainType::cityDay, true, false, false},
                                           LampCase{TerrainType::cityDay, false, false, false},
                                           LampCase{TerrainType::cityNight, false, false, true},
                                           LampCase{TerrainType::cityNight, true, true, true}));

TEST_F(LampTest, TheThirdBrakeLightGlowsWhileThePlayerBrakesAtNight) {
    StaticData::TerrainType = TerrainType::cityNight;
    CarController* car = MakeCar();
    Engine::GameObject::Create("GameplayController")->AddComponent<GameplayController>();
    auto* lamp = Child(car->gameObject(), "third_brake_glow");
    auto* sprite = lamp->AddComponent<Engine::SpriteRenderer>();
    lamp->AddComponent<ThirdBrakeLight>();
    // Checked before any frame runs, so the lamp must already be dark once its component has been
    // added.
    EXPECT_FALSE(sprite->enabled);
    Frames(1);
    EXPECT_FALSE(sprite->enabled);
    car->Brake(true);
    // Waiting two frames before each check allows a frame of delay between the pedal and the lamp.
    Frames(2);
    EXPECT_TRUE(sprite->enabled);
    car->Brake(false);
    Frames(2);
    EXPECT_FALSE(sprite->enabled);
}

}  // namespace
}  // namespace Korvane
