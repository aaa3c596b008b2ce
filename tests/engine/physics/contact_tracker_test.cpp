/*
 * Checks which collision and trigger callbacks objects receive, in what order and with what data.
 * A ContactRecorder attached to an object logs its callbacks while the test steps the simulation,
 * and the log is then compared as a sequence string, as counts or through its first entry. The
 * later tests remove one side of a contact between steps or from inside a callback, where delivery
 * has to cope with objects that are going away.
 */
#include <string>

#include "tests/engine/physics/physics_test_support.h"

namespace Engine::PhysicsTest {
namespace {

class ContactTest : public PhysicsFixture {};

// Expected impulse for one closing speed. With a mass of 1, a speed of 1.5 gives 1 * 1.5 / 2 =
// 0.75.
struct HeadOnCase {
    float relativeSpeed;
    float plasticImpulse;  // m * v / 2 for two equal masses that stop together
};

class HeadOnImpulse : public PhysicsFixture, public ::testing::WithParamInterface<HeadOnCase> {};

TEST_P(HeadOnImpulse, EnterImpulseIsThePlasticCollisionValue) {
    const HeadOnCase c = GetParam();
    Physics::SetGravity(Vector3::zero());
    Rigidbody* left = DynamicBox("Left", {-1.3f, 0, 0});
    Rigidbody* right = DynamicBox("Right", {1.3f, 0, 0});
    auto* leftLog = left->gameObject()->AddComponent<ContactRecorder>();
    auto* rightLog = right->gameObject()->AddComponent<ContactRecorder>();
    Step();
    // Each body carries half the closing speed in opposite directions, so the total momentum is
    // zero and both should end at rest.
    left->SetVelocity({c.relativeSpeed / 2, 0, 0});
    right->SetVelocity({-c.relativeSpeed / 2, 0, 0});
    // The run has to be long enough for the slower pair to meet, which closes at only 1.5 units a
    // second.
    Step(150);

    const ContactRecorder::Entry* onLeft = leftLog->First("enter");
    const ContactRecorder::Entry* onRight = rightLog->First("enter");
    // First gives a null pointer when nothing was logged, so the test must stop here before the
    // entries are read.
    ASSERT_NE(onLeft, nullptr);
    ASSERT_NE(onRight, nullptr);
    EXPECT_EQ(onLeft->other, "Right");
    EXPECT_NEAR(onLeft->impulse.x, -c.plasticImpulse, 0.1f * c.plasticImpulse) << "the impulse pushes the receiver back";
    EXPECT_NEAR(onRight->impulse.x, c.plasticImpulse, 0.1f * c.plasticImpulse);
    EXPECT_NEAR(onLeft->impulse.y, 0.0f, 1e-3f);
    // The value is the receiver's velocity minus the other's: for the left box v/2 - (-v/2) = v,
    // and for the right box -v.
    EXPECT_NEAR(onLeft->relativeVelocity.x, c.relativeSpeed, 1e-3f) << "taken before the solver stopped them";
    EXPECT_NEAR(onRight->relativeVelocity.x, -c.relativeSpeed, 1e-3f);
    EXPECT_NEAR(onLeft->firstNormal.x, -1.0f, 1e-3f) << "normals point at the receiver";
    // No bounce: both stop where they met.
    EXPECT_NEAR(left->velocity().x, 0.0f, 0.05f);
    EXPECT_NEAR(right->velocity().x, 0.0f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, HeadOnImpulse, ::testing::Values(HeadOnCase{1.5f, 0.75f}, HeadOnCase{5.0f, 2.5f}));

TEST_F(ContactTest, BodyAndGroundSeeEnterStayExitOnEveryObjectInvolved) {
    GameObject* ground = StaticBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
    auto* groundLog = ground->AddComponent<ContactRecorder>();
    // The rigidbody sits on the root, the collider on a child: both objects hear about the contact.
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition({0, 1.0f, 0});
    Rigidbody* body = car->AddComponent<Rigidbody>();
    auto* carLog = car->AddComponent<ContactRecorder>();
    GameObject* shell = GameObject::Create("Shell");
    // Passing false keeps the shell's local pose, so it sits exactly on the car's root rather than
    // staying at its own world position.
    shell->transform()->SetParent(car->transform(), false);
    shell->AddComponent<BoxCollider>();
    auto* shellLog = shell->AddComponent<ContactRecorder>();

    Step(100);
    // The ground's top is at -0.5 + 0.5 = 0, and the box collider reaches 0.5 below its centre.
    EXPECT_NEAR(body->position().y, 0.5f, 0.02f) << "resting on the ground";
    // Sequence folds repeats together: many steps of resting contact still read as one stay.
    EXPECT_EQ(carLog->Sequence(), "enter:Ground stay:Ground");
    EXPECT_EQ(shellLog->Sequence(), "enter:Ground stay:Ground");
    EXPECT_EQ(groundLog->Sequence(), "enter:Car stay:Car") << "the other side is named by its rigidbody's object";
    EXPECT_EQ(groundLog->Count("enter"), 1);
    ASSERT_NE(carLog->First("enter"), nullptr);
    // Normals point at the receiver, so the same contact reads as up for the car and down for the
    // ground.
    EXPECT_NEAR(carLog->First("enter")->firstNormal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(groundLog->First("enter")->firstNormal.y, -1.0f, 1e-3f);
    EXPECT_GT(carLog->First("enter")->contacts, 0);

    // Moving the car by its transform lifts it clear of the ground, and the next step must report
    // the exit to both sides.
    car->transform()->SetPosition({0, 5, 0});
    Step();
    EXPECT_EQ(carLog->Sequence(), "enter:Ground stay:Ground exit:Ground");
    EXPECT_EQ(groundLog->Sequence(), "enter:Car stay:Car exit:Car");
    // A few more steps show that the exit is sent once and not repeated while the two stay apart.
    Step(3);
    EXPECT_EQ(groundLog->Count("exit"), 1);
}

TEST_F(ContactTest, TriggersReportTriggerCallbacksOnlyAndDoNotStopBodies) {
    GameObject* gate = StaticBox("Gate", {0, 0, 0}, {4, 1, 4});
    gate->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* gateLog = gate->AddComponent<ContactRecorder>();
    // The gate spans y from -0.5 to 0.5, so a ball of radius 0.25 enters at a height of 0.75 and
    // leaves at -0.75.
    Rigidbody* ball = DynamicSphere("Ball", {0, 2, 0}, 0.25f);
    auto* ballLog = ball->gameObject()->AddComponent<ContactRecorder>();

    Step(60);
    EXPECT_LT(ball->position().y, -2.0f) << "fell through the trigger";
    EXPECT_EQ(gateLog->Sequence(), "trigger enter:Ball trigger stay:Ball trigger exit:Ball");
    EXPECT_EQ(ballLog->Sequence(), "trigger enter:Gate trigger stay:Gate trigger exit:Gate");
    // Trigger events are logged under names of their own, so these counts cover solid contacts
    // only.
    EXPECT_EQ(gateLog->Count("enter") + gateLog->Count("stay") + gateLog->Count("exit"), 0);
}

TEST_F(ContactTest, TriggerRidingABodyMeetsStaticGeometry) {
    StaticBox("Post", {5, 0, 0}, {1, 1, 1});
    GameObject* car = GameObject::Create("Car");
    Rigidbody* body = car->AddComponent<Rigidbody>();
    // Neither side is driven by forces here: the car is kinematic and the post is static. The
    // trigger on the child must still be noticed and reported to the car.
    body->SetIsKinematic(true);
    auto* carLog = car->AddComponent<ContactRecorder>();
    GameObject* sensor = GameObject::Create("Sensor");
    sensor->transform()->SetParent(car->transform(), false);
    sensor->AddComponent<BoxCollider>()->SetIsTrigger(true);

    for (int i = 1; i <= 50; ++i) {
        // The car moves 0.2 a step up to x = 10. The post spans 4.5 to 5.5, so a unit sensor
        // overlaps it while the car is between about 4 and 6.
        body->MovePosition({0.2f * static_cast<float>(i), 0, 0});
        Step();
    }
    EXPECT_EQ(carLog->Sequence(), "trigger enter:Post trigger stay:Post trigger exit:Post");
    EXPECT_EQ(carLog->Count("trigger enter"), 1);
}

TEST_F(ContactTest, DestroyedPartnerGivesExitWithNothingLeftToPointAt) {
    GameObject* ground = StaticBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
    auto* groundLog = ground->AddComponent<ContactRecorder>();
    Rigidbody* box = DynamicBox("Box", {0, 0.5f, 0});
    Step(5);
    ASSERT_EQ(groundLog->Sequence(), "enter:Box stay:Box");

    Object::Destroy(box->gameObject());
    Step(2);
    // The dash stands for a partner that no longer exists when the exit is delivered, so handlers
    // of an exit must accept a missing other side.
    EXPECT_EQ(groundLog->Sequence(), "enter:Box stay:Box exit:-");
    EXPECT_EQ(groundLog->Count("exit"), 1);
}

TEST_F(ContactTest, DeactivatedPartnerLeavesTheContact) {
    GameObject* ground = StaticBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
    auto* groundLog = ground->AddComponent<ContactRecorder>();
    Rigidbody* box = DynamicBox("Box", {0, 0.5f, 0});
    auto* boxLog = box->gameObject()->AddComponent<ContactRecorder>();
    Step(5);
    box->gameObject()->SetActive(false);
    Step(2);
    // A deactivated object still exists, so this exit can name it, unlike the exit after a
    // destroy.
    EXPECT_EQ(groundLog->Sequence(), "enter:Box stay:Box exit:Box");
    EXPECT_EQ(boxLog->Count("exit"), 0) << "inactive behaviours hear nothing";
}

// Destroys what it touches and switches its own object off, all from inside the callback.
class Wrecker final : public Behaviour {
    ENGINE_COMPONENT(Wrecker)
public:
    int hits = 0;
    void OnCollisionEnter(const Collision& c) override {
        ++hits;
        // Three boxes ask to destroy the same ground during one delivery, so the request is
        // repeated for an object already on its way out. The check covers a partner that is
        // missing altogether.
        if (c.gameObject) Object::Destroy(c.gameObject);
        // The object switches itself off while its own callback is still running, so delivery must
        // survive that too.
        gameObject()->SetActive(false);
    }
};

TEST_F(ContactTest, CallbacksMayDestroyAndDeactivateWhileEventsAreDelivered) {
    GameObject* ground = StaticBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
    auto* groundLog = ground->AddComponent<ContactRecorder>();
    std::vector<Wrecker*> wreckers;
    for (int i = 0; i < 3; ++i) {
        Rigidbody* box = DynamicBox("Box" + std::to_string(i), {-3.0f + 3.0f * static_cast<float>(i), 0.5f, 0});
        wreckers.push_back(box->gameObject()->AddComponent<Wrecker>());
    }
    // The Ref turns false once its target is destroyed. The raw groundLog pointer must not be used
    // after the step.
    Ref<ContactRecorder> groundAlive(groundLog);
    Step();
    // The boxes were only deactivated, not destroyed, so these pointers are still valid. The first
    // callback's destroy must not cost the other boxes their events.
    for (Wrecker* w : wreckers) EXPECT_EQ(w->hits, 1) << "every contact was delivered";
    EXPECT_FALSE(groundAlive) << "destroyed at the end of the frame";
    Step(5);
    for (Wrecker* w : wreckers) EXPECT_EQ(w->hits, 1);
}

}  // namespace
}  // namespace Engine::PhysicsTest
