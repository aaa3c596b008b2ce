/*
 * Runs 2D physics through the whole engine loop and checks what gameplay code sees of it:
 * positions, velocities, contact callbacks and repeatable results. The fixture resets the global
 * runtime and loads one empty scene before each test, then steps it in frames of 1/50 s.
 * Recorder2D turns the callbacks into strings in the order they arrive, so a test can compare a
 * whole history at once. HashRun sets up a runtime of its own, which lets one test run the same
 * world several times.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics2d/physics2d.h"

namespace Engine {
namespace {

// The prefix tells trigger callbacks from collision callbacks, and the name after it is the other
// object's. Put on one side of a contact, it logs that side's view only.
class Recorder2D final : public Behaviour {
    ENGINE_COMPONENT(Recorder2D)
public:
    void OnTriggerEnter2D(Collider2D* other) override { log.push_back("trigger enter:" + other->gameObject()->name()); }
    void OnTriggerExit2D(Collider2D* other) override { log.push_back("trigger exit:" + other->gameObject()->name()); }
    void OnCollisionEnter2D(const Collision2D& c) override { log.push_back("enter:" + c.gameObject->name()); }
    void OnCollisionExit2D(const Collision2D& c) override { log.push_back("exit:" + c.gameObject->name()); }
    std::vector<std::string> log;
};

class Physics2DTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::ResetForTests();
        SceneManager::RegisterScene(0, "Physics2D", [](Scene&) {});
        SceneManager::LoadScene(0);
        Runtime::Step(1.0 / 50);
    }
    void TearDown() override {
        Runtime::ResetForTests();
        SceneManager::ClearRegistry();
    }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Runtime::Step(1.0 / 50);
    }
    // Adds no Rigidbody2D, so such a box stays where code puts it.
    static GameObject* Box(const std::string& name, Vector2 at, Vector2 size, bool trigger = false) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition({at.x, at.y, 0});
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return go;
    }
    // Returns the body rather than the object; tests reach the object through it.
    static Rigidbody2D* Ball(const std::string& name, Vector2 at, float radius) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition({at.x, at.y, 0});
        go->AddComponent<CircleCollider2D>()->SetRadius(radius);
        return go->AddComponent<Rigidbody2D>();
    }
};

TEST_F(Physics2DTest, ABallFallsOntoTheFloorAndRestsOnIt) {
    Box("Floor", {0, 0}, {10, 1});
    Rigidbody2D* ball = Ball("Ball", {0, 3}, 0.5f);
    auto* log = ball->gameObject()->AddComponent<Recorder2D>();
    Step(150);
    // The floor is 1 high and centred on 0, so its top is at 0.5. A ball of radius 0.5 rests with
    // its centre at 1.0.
    EXPECT_NEAR(ball->transform()->position().y, 1.0f, 0.05f);
    EXPECT_NEAR(ball->velocity().y, 0.0f, 0.05f);
    // Comparing the whole log also proves that resting contact does not enter again or flicker
    // between enter and exit.
    EXPECT_EQ(log->log, std::vector<std::string>{"enter:Floor"});
    ball->SetVelocity({0, 10});
    Step(10);
    EXPECT_EQ(log->log.back(), "exit:Floor");
}

// A strip moved by code under a fixed pointer: neither side is dynamic, and every slice the pointer
// crosses enters and leaves once, in order.
TEST_F(Physics2DTest, CodeMovedSlicesPassAFixedTriggerOneAfterAnother) {
    GameObject* pointer = Box("Pointer", {0, 0}, {0.2f, 1}, true);
    auto* log = pointer->AddComponent<Recorder2D>();
    GameObject* strip = GameObject::Create("Strip");
    for (int i = 0; i < 3; ++i) {
        // The slices are centred on x = 1, 3 and 5 and are 1.5 wide, which leaves gaps of 0.5. The
        // pointer is only 0.2 wide, so it never touches two slices at once and each exit comes
        // before the next enter.
        GameObject* slice = Box("Slice " + std::to_string(i), {1.0f + 2.0f * static_cast<float>(i), 0}, {1.5f, 1}, true);
        slice->transform()->SetParent(strip->transform());
    }
    for (int i = 0; i < 50; ++i) {
        // Moves the strip 0.1 per frame, ending at -4.9. Slice 2 then spans -0.65 to 0.85 and
        // still covers the pointer, which is why the expected log ends with an enter and no exit.
        strip->transform()->SetPosition({-0.1f * static_cast<float>(i), 0, 0});
        Step();
    }
    EXPECT_EQ(log->log, (std::vector<std::string>{"trigger enter:Slice 0", "trigger exit:Slice 0", "trigger enter:Slice 1",
                                                  "trigger exit:Slice 1", "trigger enter:Slice 2"}));
}

TEST_F(Physics2DTest, ADestroyedOrDisabledColliderLeavesTheTriggerItTouched) {
    GameObject* pointer = Box("Pointer", {0, 0}, {1, 1}, true);
    auto* log = pointer->AddComponent<Recorder2D>();
    GameObject* a = Box("A", {0, 0}, {1, 1});
    GameObject* b = Box("B", {0.2f, 0}, {1, 1});
    Step();
    // Checks the count only, since the order in which A and B enter in the same step is not part
    // of the test.
    ASSERT_EQ(log->log.size(), 2u);
    // The object still exists when only its collider is disabled, so the exit can name it. This is
    // the third log entry.
    b->GetComponent<BoxCollider2D>()->SetEnabled(false);
    Step();
    EXPECT_EQ(log->log.back(), "trigger exit:B");
    Object::Destroy(a);
    Step(2);
    // Nothing is left to name once the collider is gone, so no callback is made for it.
    EXPECT_EQ(log->log.size(), 3u);
    // The log alone cannot show that the pair with the destroyed collider is gone. The contact
    // count proves that it was dropped even though no callback was made.
    EXPECT_EQ(Physics2D::GetStats().contacts, 0);
}

// With the cart level, the wheel reaches 1.5 below the body and the box only 0.5, so the wheel
// lands first. On a floor whose top is at 0.5, its centre then rests at 0.5 + 0.5 = 1.0.
TEST_F(Physics2DTest, ChildCollidersMoveWithTheirBody) {
    Box("Floor", {0, 0}, {20, 1});
    GameObject* cart = GameObject::Create("Cart");
    cart->transform()->SetPosition({0, 3, 0});
    auto* body = cart->AddComponent<Rigidbody2D>();
    GameObject* wheel = GameObject::Create("Wheel");
    wheel->transform()->SetParent(cart->transform(), false);
    wheel->transform()->SetLocalPosition({2, -1, 0});
    // The wheel has no Rigidbody2D of its own, so its circle has to attach to the body on its
    // parent.
    wheel->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    cart->AddComponent<BoxCollider2D>()->SetSize({1, 1});
    Step(200);
    // Resting on the wheel and the box: the body stands where the lower of the two touches the floor.
    EXPECT_NEAR(wheel->transform()->position().y, 1.0f, 0.1f);
    EXPECT_GT(body->mass(), 1.0f);
}

// FNV-1a over the bit patterns of every ball's pose at the end of a run of `frames` frames.
std::uint64_t HashRun(double frameSeconds, int frames) {
    // Clears what the fixture or an earlier HashRun left behind; each run must start from the same
    // state for the hashes to be comparable.
    Runtime::ResetForTests();
    SceneManager::ClearRegistry();
    SceneManager::RegisterScene(0, "Physics2D", [](Scene&) {});
    SceneManager::LoadScene(0);
    GameObject* floor = GameObject::Create("Floor");
    floor->AddComponent<BoxCollider2D>()->SetSize({40, 1});
    // The fixed seed gives each run the same numbers, but only if they are drawn in the same
    // order: x, then radius, ball by ball.
    Random random(7);
    std::vector<Rigidbody2D*> balls;
    for (int i = 0; i < 40; ++i) {
        GameObject* go = GameObject::Create("Ball");
        // Balls start 0.6 apart in height while their diameters go up to 0.8, so neighbours with a
        // similar x can overlap from the start. That gives the solver plenty of contacts to repeat
        // exactly.
        go->transform()->SetPosition({random.Range(-5.0f, 5.0f), 2.0f + 0.6f * static_cast<float>(i), 0});
        go->AddComponent<CircleCollider2D>()->SetRadius(random.Range(0.2f, 0.4f));
        balls.push_back(go->AddComponent<Rigidbody2D>());
    }
    for (int f = 0; f < frames; ++f) Runtime::Step(frameSeconds);
    std::uint64_t hash = 14695981039346656037ull;
    // Hashes the bits and not a rounded value, so a difference in the last bit of one float
    // changes the result. Taking the low byte first keeps the hash independent of the machine's
    // byte order.
    auto add = [&hash](float v) {
        auto bits = std::bit_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) {
            hash ^= (bits >> (8 * i)) & 0xFFu;
            hash *= 1099511628211ull;
        }
    };
    for (Rigidbody2D* b : balls) {
        add(b->position().x);
        add(b->position().y);
        add(b->rotation());
    }
    // Guards against hashes that match after too few steps. It also ties this function to runs
    // that add up to 300 fixed steps, or 6 s.
    EXPECT_EQ(Physics2D::GetStats().steps, 300);
    return hash;
}

TEST_F(Physics2DTest, AFixedStepRunHashesTheSameEveryTimeAndAtAnyFrameRate) {
    // The runs are compared with each other and not with a stored hash, so a change to the physics
    // does not need a new constant here.
    std::uint64_t first = HashRun(1.0 / 50, 300);
    EXPECT_EQ(HashRun(1.0 / 50, 300), first);
    // Two frames of 0.01 s hold one fixed step: the same 300 steps, the same world.
    EXPECT_EQ(HashRun(1.0 / 100, 600), first);
}

}  // namespace
}  // namespace Engine
