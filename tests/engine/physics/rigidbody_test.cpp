/*
 * Checks how a rigidbody moves and how it enters, changes in and leaves the physics world. Most
 * tests build a few boxes, change them through the component or transform, advance a known number
 * of 0.02 s steps and compare the pose or velocity with a value worked out by hand. Gravity is
 * switched off where it would blur that value. Several tests read raycasts or body counts straight
 * after a change, with no step between, because queries must already see the new state.
 */
#include "tests/engine/physics/physics_test_support.h"

namespace Engine::PhysicsTest {
namespace {

class RigidbodyTest : public PhysicsFixture {};

TEST_F(RigidbodyTest, FrozenAxesHoldWhilePushed) {
    Rigidbody* car = DynamicBox("Car", {0, 2, 0}, {2, 1, 4});
    car->SetConstraints(static_cast<RigidbodyConstraints>(116));
    // The flags come from a raw integer, so this confirms that they cover the axes tested below
    // before any result is read.
    ASSERT_TRUE(HasFlag(car->constraints(), RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation));
    for (int i = 0; i < 50; ++i) {
        car->AddForce({20, 30, 5});
        car->AddTorque({10, 10, 10});
        // Pushing along z at 1 to the side of the centre gives a torque about y, so rotation is
        // tested through an off-centre force as well as AddTorque.
        car->AddForceAtPosition({0, 0, 40}, car->position() + Vector3{1, 0, 0});
        Step();
    }
    // Writing velocities directly bypasses forces; the frozen y part, 4 here, still has to end at
    // 0 after the steps.
    car->SetVelocity({3, 4, 0});
    car->SetAngularVelocity({1, 1, 1});
    Step(10);
    EXPECT_GT(car->position().x, 1.0f) << "free axes still move";
    EXPECT_NEAR(car->position().y, 2.0f, 1e-5f) << "gravity and pushes do not move a frozen axis";
    EXPECT_NEAR(car->velocity().y, 0.0f, 1e-6f);
    EXPECT_LT(Quaternion::Angle(car->rotation(), Quaternion::identity()), 0.01f);
    EXPECT_EQ(car->angularVelocity(), Vector3::zero());
}

struct TunnelCase {
    CollisionDetectionMode mode;
    bool compound;  // two spheres side by side instead of one
    bool stopsAtWall;
};

class FastBody : public PhysicsFixture, public ::testing::WithParamInterface<TunnelCase> {};

TEST_P(FastBody, ContinuousDetectionStopsItAtAThinWall) {
    const TunnelCase c = GetParam();
    Physics::SetGravity(Vector3::zero());
    StaticBox("Wall", {10, 0, 0}, {0.2f, 5, 5});
    // Starts off the step grid, so a discrete body lands on either side of the wall, never inside it.
    GameObject* go = GameObject::Create("Bullet");
    // At 100 m/s a step covers 2 m, so a discrete body goes from 8.5 to 10.5. The wall spans 9.9
    // to 10.1 and the sphere reaches 0.25 either way, so neither position touches it.
    go->transform()->SetPosition({0.5f, 0, 0});
    for (int i = 0; i < (c.compound ? 2 : 1); ++i) {
        GameObject* part = GameObject::Create("Part");
        part->transform()->SetParent(go->transform(), false);
        // The compound case puts spheres at y 0.3 and -0.3, the single one at 0. The parent has no
        // collider, so the body gets its shape from the children.
        part->transform()->SetLocalPosition({0, c.compound ? 0.3f - 0.6f * static_cast<float>(i) : 0.0f, 0});
        part->AddComponent<SphereCollider>()->SetRadius(0.25f);
    }
    Rigidbody* bullet = go->AddComponent<Rigidbody>();
    bullet->SetCollisionDetectionMode(c.mode);
    bullet->SetVelocity({100, 0, 0});
    Step(20);
    if (c.stopsAtWall)
        EXPECT_LT(bullet->position().x, 10.0f);
    else
        EXPECT_GT(bullet->position().x, 10.5f) << "without it the body skips the wall, which is what the test guards";
}

INSTANTIATE_TEST_SUITE_P(Modes, FastBody,
                         ::testing::Values(TunnelCase{CollisionDetectionMode::Discrete, false, false},
                                           TunnelCase{CollisionDetectionMode::Discrete, true, false},
                                           TunnelCase{CollisionDetectionMode::Continuous, false, true},
                                           TunnelCase{CollisionDetectionMode::Continuous, true, true},
                                           TunnelCase{CollisionDetectionMode::ContinuousDynamic, false, true}));

TEST_F(RigidbodyTest, BodyAddedAtRunTimeFallsAndStopsOnceRemoved) {
    GameObject* crate = StaticBox("Crate", {0, 10, 0}, {1, 1, 1});
    Step(5);
    EXPECT_EQ(crate->transform()->position().y, 10.0f) << "a collider alone is static";
    EXPECT_EQ(Physics::GetStats().bodies, 0);

    Rigidbody* body = crate->AddComponent<Rigidbody>();
    EXPECT_EQ(Physics::GetStats().bodies, 1);
    Step(10);
    float fallen = crate->transform()->position().y;
    EXPECT_LT(fallen, 9.9f);

    Object::Destroy(body);
    Step(10);
    // An exact match, since the body has to be gone before the next physics step; one more step of
    // falling would change y.
    EXPECT_EQ(crate->transform()->position().y, fallen);
    EXPECT_EQ(Physics::GetStats().bodies, 0);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 20, 0}, Vector3::down(), hit, 50)) << "the collider stays as static geometry";
    EXPECT_EQ(hit.rigidbody, nullptr);
}

// Destroys its own rigidbody from inside the frame; the body must go only at the end of the frame.
class BodyRemover final : public Behaviour {
    ENGINE_COMPONENT(BodyRemover)
public:
    // Reads the count right after the request, while the frame is still running. Later frames find
    // no rigidbody and leave the value alone; -1 means no request was made.
    void Update() override {
        if (Rigidbody* rb = GetComponent<Rigidbody>()) {
            Object::Destroy(rb);
            bodiesAfterRequest = Physics::GetStats().bodies;
        }
    }
    int bodiesAfterRequest = -1;
};

TEST_F(RigidbodyTest, DestroyInAFrameRemovesTheBodyAtTheEndOfThatFrame) {
    Rigidbody* body = DynamicBox("Crate", {0, 10, 0});
    auto* remover = body->gameObject()->AddComponent<BodyRemover>();
    Step();
    EXPECT_EQ(remover->bodiesAfterRequest, 1);
    EXPECT_EQ(Physics::GetStats().bodies, 0);
}

TEST_F(RigidbodyTest, DeactivatedBodyLeavesTheWorldAndReturnsAtRest) {
    Physics::SetGravity(Vector3::zero());
    Rigidbody* body = DynamicBox("Car", {0, 0, 10}, {2, 2, 2});
    body->SetVelocity({0, 0, 5});
    Step(5);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 100));

    body->gameObject()->SetActive(false);
    // No step lies between switching off and this ray, so the removal has to be visible to queries
    // at once.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 100));
    EXPECT_EQ(Physics::GetStats().bodies, 0);
    Step(5);

    body->gameObject()->SetActive(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 100));
    EXPECT_EQ(hit.rigidbody, body);
    EXPECT_EQ(body->velocity(), Vector3::zero()) << "back like a fresh body";
    float z = body->position().z;
    Step(5);
    // Without gravity, a change in z would mean that the old 5 m/s had survived the deactivation.
    EXPECT_EQ(body->position().z, z);
}

TEST_F(RigidbodyTest, TransformMovedByCodeTeleportsTheBodyBeforeTheNextStep) {
    Physics::SetGravity(Vector3::zero());
    Rigidbody* body = DynamicBox("Car", {0, 0, 0});
    body->SetVelocity({1, 0, 0});
    Step(10);
    body->transform()->SetPosition({100, 0, 0});
    Step();
    EXPECT_NEAR(body->position().x, 100.02f, 1e-3f) << "teleported, then one step at 1 m/s";
    EXPECT_NEAR(body->velocity().x, 1.0f, 1e-4f) << "velocity survives a teleport";

    GameObject* ramp = StaticBox("Ramp", {0, -10, 0}, {4, 1, 4});
    Step();
    // The ramp's top is now at -0.49, just above the body's underside at -0.5. Uncaught, the body
    // would drop 0.2 in ten steps at 1 m/s, past the -0.1 limit.
    ramp->transform()->SetPosition({100.02f, -0.99f, 0});
    body->SetVelocity({0, -1, 0});
    Step(10);
    EXPECT_GT(body->position().y, -0.1f) << "the moved static collider caught it";
}

TEST_F(RigidbodyTest, KinematicBodyFollowsMovesAndPushesDynamicOnes) {
    Physics::SetGravity(Vector3::zero());
    Rigidbody* pusher = DynamicBox("Pusher", {0, 0, 0});
    pusher->SetIsKinematic(true);
    Rigidbody* crate = DynamicBox("Crate", {2, 0, 0});
    for (int i = 1; i <= 25; ++i) {
        // Moves of 0.1 per 0.02 s step amount to 5 m/s, and the target is set before each step.
        // After 25 steps the pusher's front is at 3.0, so the crate's centre should be at about
        // 3.5 or beyond.
        pusher->MovePosition({0.1f * static_cast<float>(i), 0, 0});
        Step();
    }
    EXPECT_NEAR(pusher->position().x, 2.5f, 1e-4f);
    EXPECT_NEAR(pusher->velocity().x, 5.0f, 0.01f) << "the move's velocity";
    EXPECT_GT(crate->position().x, 3.4f) << "pushed ahead";
}

TEST_F(RigidbodyTest, ReparentedCollidersJoinAndLeaveBodies) {
    Physics::SetGravity(Vector3::zero());
    Rigidbody* car = DynamicBox("Car", {0, 0, 10});
    // At x 3 the bumper is clear of the car, which reaches x 0.5, so the rays below cannot hit the
    // car's own box.
    GameObject* bumper = StaticBox("Bumper", {3, 0, 10}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, Vector3::forward(), hit, 100));
    EXPECT_EQ(hit.rigidbody, nullptr);

    bumper->transform()->SetParent(car->transform());
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, Vector3::forward(), hit, 100));
    EXPECT_EQ(hit.rigidbody, car) << "now part of the car's shape";
    car->SetVelocity({0, 5, 0});
    Step(10);
    EXPECT_NEAR(bumper->transform()->position().y, 1.0f, 1e-3f) << "and carried along";

    bumper->transform()->SetParent(nullptr);
    // The car keeps rising at 5 m/s, so a bumper still attached would reach 2.0 instead of staying
    // at 1.0.
    Step(10);
    EXPECT_NEAR(bumper->transform()->position().y, 1.0f, 1e-3f) << "left behind once detached";
    ASSERT_TRUE(Physics::Raycast({3, 1, 0}, Vector3::forward(), hit, 100));
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.collider, bumper->GetComponent<Collider>());
}

TEST_F(RigidbodyTest, CenterOfMassFollowsTheCollidersUnlessSet) {
    GameObject* car = GameObject::Create("Car");
    Rigidbody* body = car->AddComponent<Rigidbody>();
    car->AddComponent<BoxCollider>()->SetCenter({0, 1, 0});
    // Applies the collider change without simulating, so gravity cannot shift the pose being
    // checked.
    Physics::SyncTransforms();
    EXPECT_NEAR(body->centerOfMass().y, 1.0f, 1e-4f);
    EXPECT_NEAR(body->position().y, 0.0f, 1e-4f) << "the body's pose is its transform's, not its centre's";

    body->SetCenterOfMass({0, -0.5f, 0});
    Physics::SyncTransforms();
    EXPECT_NEAR(body->worldCenterOfMass().y, -0.5f, 1e-4f);
    EXPECT_NEAR(body->position().y, 0.0f, 1e-4f);
}

TEST_F(RigidbodyTest, ForceModesScaleAsDocumented) {
    Physics::SetGravity(Vector3::zero());
    struct Case {
        ForceMode mode;
        float expectedVelocity;  // mass 2, push of 10 along x for one step of 0.02 s
    };
    // Expected speeds are 0.1, 0.2, 5 and 10: the first two modes are scaled by the step time, and
    // Force and Impulse are divided by the mass.
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2 * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        Rigidbody* body = DynamicBox("Body", {0, 0, 0});
        body->SetMass(2);
        body->AddForce({10, 0, 0}, c.mode);
        Step();
        EXPECT_NEAR(body->velocity().x, c.expectedVelocity, 1e-4f) << static_cast<int>(c.mode);
        // Each case starts at the origin, so a leftover box would overlap the next one and
        // contacts would disturb its velocity.
        Object::Destroy(body->gameObject());
    }
}

TEST_F(RigidbodyTest, SleepingBodyWakesWhenPushed) {
    Rigidbody* box = DynamicBox("Box", {0, 0.5f, 0});
    StaticBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
    box->Sleep();
    EXPECT_TRUE(box->IsSleeping());
    // Ten m/s for one 0.02 s step is 0.2 m, so the 0.1 limit leaves room for friction. The wake-up
    // must show before that step.
    box->AddForce({0, 0, 10}, ForceMode::VelocityChange);
    EXPECT_FALSE(box->IsSleeping());
    Step();
    EXPECT_GT(box->position().z, 0.1f);
}

TEST_F(RigidbodyTest, InstantiatedBodyIsAFreshCopy) {
    GameObject* prefab = GameObject::CreateTemplate("Crate");
    prefab->AddComponent<BoxCollider>();
    Rigidbody* original = prefab->AddComponent<Rigidbody>();
    original->SetMass(3);
    original->SetConstraints(RigidbodyConstraints::FreezeRotation);

    GameObject* copy = Instantiate(prefab, Vector3{0, 10, 0}, Quaternion::identity());
    Rigidbody* body = copy->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->mass(), 3.0f);
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezeRotation);
    Step(25);
    EXPECT_LT(copy->transform()->position().y, 9.0f);
    EXPECT_EQ(prefab->transform()->position().y, 0.0f) << "the template never joins the world";
    // The template has a Rigidbody too, so a count of 1 shows that just the copy is simulated.
    EXPECT_EQ(Physics::GetStats().bodies, 1);
}

}  // namespace
}  // namespace Engine::PhysicsTest
