// A seeded fixed-step run of bodies and traffic-like movers gives the same state, step by step, on every
// run. The hash below also pins the result across builds: it holds for x86-64 code built without
// -ffast-math and without FMA contraction (no -march beyond the baseline, or -ffp-contract=off), against
// the same Bullet library; a different compiler, Bullet or those flags may change it.
#include <bit>
#include <cstdint>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "tests/engine/physics/physics_test_support.h"

namespace Engine::PhysicsTest {
namespace {

// FNV-1a over the bit patterns, so a difference in the last bit of a float counts.
class StateHash {
public:
    void Add(float v) {
        const auto bits = std::bit_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) {
            value ^= (bits >> (8 * i)) & 0xFFu;
            value *= 1099511628211ull;
        }
    }
    void Add(Vector3 v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(Quaternion q) {
        Add(q.x);
        Add(q.y);
        Add(q.z);
        Add(q.w);
    }
    std::uint64_t value = 14695981039346656037ull;
};

// Cars on four lanes at their own speeds; one that runs past the end starts again behind, on a lane and
// at a speed drawn from the seeded random source, the way traffic is recycled.
class Movers final : public Behaviour {
    ENGINE_COMPONENT(Movers)
public:
    std::vector<Rigidbody*> cars;
    std::vector<float> speeds;
    void FixedUpdate() override {
        const float dt = Time::deltaTime();
        for (size_t i = 0; i < cars.size(); ++i) {
            Vector3 p = cars[i]->position();
            p.z += speeds[i] * dt;
            if (p.z > 60.0f) {
                p = {static_cast<float>(Random::Global().Range(0, 4)) * 3.6f - 5.4f, 0.75f, -20.0f};
                speeds[i] = Random::Global().Range(4.0f, 14.0f);
            }
            cars[i]->MovePosition(p);
        }
    }
};

class DeterminismTest : public PhysicsFixture {
protected:
    // Hash of every body's pose and velocities after each of `steps` fixed steps.
    static std::vector<std::uint64_t> Run(int steps) {
        Runtime::ResetForTests();
        Physics::ResetLayerMatrix();
        SceneManager::LoadScene(0);
        Random::Global().Seed(7);
        StaticBox("Ground", {0.0f, -0.5f, 20.0f}, {20.0f, 1.0f, 100.0f});

        std::vector<Rigidbody*> bodies;
        auto* movers = GameObject::Create("Traffic")->AddComponent<Movers>();
        for (int i = 0; i < 6; ++i) {
            Rigidbody* car = DynamicBox("Car", {static_cast<float>(i % 4) * 3.6f - 5.4f, 0.75f, static_cast<float>(i) * 9.0f},
                                        {1.8f, 1.5f, 4.4f});
            car->SetIsKinematic(true);
            movers->cars.push_back(car);
            movers->speeds.push_back(Random::Global().Range(4.0f, 14.0f));
            bodies.push_back(car);
        }
        // Loose boxes and balls dropped across the lanes, pushed about by the cars.
        for (int i = 0; i < 8; ++i) {
            const Vector3 at{Random::Global().Range(-6.0f, 6.0f), 2.0f + static_cast<float>(i), Random::Global().Range(0.0f, 50.0f)};
            Rigidbody* body = i % 2 ? DynamicSphere("Ball", at, 0.5f) : DynamicBox("Crate", at);
            body->SetVelocity({Random::Global().Range(-2.0f, 2.0f), 0.0f, Random::Global().Range(-2.0f, 2.0f)});
            bodies.push_back(body);
        }

        std::vector<std::uint64_t> hashes;
        for (int step = 0; step < steps; ++step) {
            Step();
            StateHash hash;
            for (Rigidbody* body : bodies) {
                hash.Add(body->position());
                hash.Add(body->rotation());
                hash.Add(body->velocity());
                hash.Add(body->angularVelocity());
            }
            hashes.push_back(hash.value);
        }
        return hashes;
    }
};

TEST_F(DeterminismTest, TheSameSeedGivesTheSameStateAtEveryStep) {
    const std::vector<std::uint64_t> first = Run(600);
    const std::vector<std::uint64_t> second = Run(600);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "the runs part at step " << i;
    EXPECT_EQ(first.back(), 1970720157192453978ull) << "hash of the last step (see the note at the top)";
    EXPECT_NE(first.front(), first.back()) << "the bodies move";
}

}  // namespace
}  // namespace Engine::PhysicsTest
