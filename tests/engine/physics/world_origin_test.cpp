// The floating origin moves the whole world; physics must not notice beyond the move itself.
#include "engine/core/world_origin.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "physics_test_support.h"

namespace Engine::PhysicsTest {
namespace {

// Adds every delta up instead of keeping the last one, so a missed or repeated callback shows as a
// wrong sum in the test.
class ShiftListener final : public Behaviour {
    ENGINE_COMPONENT(ShiftListener)
public:
    void OnOriginShifted(Vector3 delta) override { heard += delta; }
    Vector3 heard{};
};

class WorldOriginTest : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        // The total is static and outlives a test. Without the reset, shifts made by an earlier
        // test would be added to the values expected here.
        WorldOrigin::ResetTotal();
    }
};

TEST_F(WorldOriginTest, FarObjectsMoveAndContainersAtTheOriginKeepTheirChildrenNear) {
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition({2, 0, 5000});
    GameObject* road = GameObject::Create("Road");
    GameObject* segment = GameObject::Create("Segment");
    segment->transform()->SetParent(road->transform(), false);
    // The road itself stands at the origin and only its child is far away. The shift has to reach
    // the child's local position, 4975 - 4950 = 25, while the road stays at zero.
    segment->transform()->SetLocalPosition({0, 0, 4975});
    auto* listener = segment->AddComponent<ShiftListener>();

    WorldOrigin::Shift({0, 0, -4950});

    EXPECT_EQ(car->transform()->position(), (Vector3{2, 0, 50}));
    EXPECT_EQ(road->transform()->position(), Vector3{});
    EXPECT_EQ(segment->transform()->localPosition(), (Vector3{0, 0, 25}));
    EXPECT_EQ(listener->heard, (Vector3{0, 0, -4950}));
    // The total has the opposite sign to the shifts: it is what must be added to a current
    // position to get the unshifted one.
    EXPECT_DOUBLE_EQ(WorldOrigin::Total().z, 4950.0);
    WorldOrigin::Shift({0, 0, -25});
    EXPECT_DOUBLE_EQ(WorldOrigin::Total().z, 4975.0);
}

// The same slide on the same ground, once with the world shifted half-way: it ends the same.
TEST_F(WorldOriginTest, ASlidingBodyGoesOnAsIfNothingMoved) {
    struct End {
        float speed, z, y;
    };
    // Rebuilds the fixture inside one test, so both runs start from an empty world and a zero
    // total. TearDown comes first because gtest has already called SetUp once.
    auto slide = [this](bool shift) {
        TearDown();
        SetUp();
        StaticBox("Ground", {0, -0.5f, 3000}, {10, 1, 200});
        Rigidbody* body = DynamicBox("Box", {0, 0.5f, 3000});
        Step(25);
        body->SetVelocity({0, 0, 10});
        Step(5);
        if (shift) WorldOrigin::Shift({0, 0, -3000});
        Step(10);
        // Puts both runs in the same coordinates. After the shift the box is near z = 0 and the
        // total is 3000, so the sum compares directly with the unshifted run.
        const float z = body->transform()->position().z + static_cast<float>(WorldOrigin::Total().z);
        return End{body->velocity().z, z, body->transform()->position().y};
    };
    const End still = slide(false), shifted = slide(true);
    // Two boxes that had both stopped would agree too, so the comparison only means something
    // while the box still slides.
    EXPECT_GT(still.speed, 5.0f);
    EXPECT_NEAR(shifted.speed, still.speed, 1e-3f);
    EXPECT_NEAR(shifted.z, still.z, 1e-3f);
    EXPECT_NEAR(shifted.y, still.y, 1e-3f);
}

class ShiftsInFixedUpdate final : public Behaviour {
    ENGINE_COMPONENT(ShiftsInFixedUpdate)
public:
    void FixedUpdate() override { WorldOrigin::Shift({0, 0, -1}); }
};

TEST_F(WorldOriginTest, ShiftingInsideAPhysicsStepIsRefused) {
    GameObject::Create("Shifter")->AddComponent<ShiftsInFixedUpdate>();
    // A death test runs the statement in a child process, so the abort does not end the test run.
    // The text must match what the child prints to stderr.
    EXPECT_DEATH(Step(), "not inside a physics step");
}

}  // namespace
}  // namespace Engine::PhysicsTest
