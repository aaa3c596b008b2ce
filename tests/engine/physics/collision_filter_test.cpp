/*
 * Checks that the layer matrix decides which bodies collide, both as a plain table and in running
 * simulations. Pairs are ignored or re-allowed before contact, during contact and after an object
 * changes layer, and the final x positions tell whether bodies passed through or were stopped. The
 * matrix is shared static state, so the tests count on starting with no ignored pairs.
 */
#include <string>

#include "tests/engine/physics/physics_test_support.h"

namespace Engine::PhysicsTest {
namespace {

class LayerTest : public PhysicsFixture {};

TEST_F(LayerTest, MatrixIsSymmetricAndResets) {
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
    Physics::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
    Physics::IgnoreLayerCollision(9, 8, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
    // The pair is set as (31, 0) and read back as (0, 31), so the reset has to clear it for both
    // orders.
    Physics::IgnoreLayerCollision(31, 0);
    Physics::ResetLayerMatrix();
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 31));
}

// One scenario for the head-on test. The two ignore flags choose when the pair is switched off,
// and passThrough is the expected outcome.
struct PassCase {
    const char* name;
    bool ignoreBeforeTheyMeet;
    bool ignoreWhileTouching;
    bool passThrough;
};

class HeadOnLayers : public PhysicsFixture, public ::testing::WithParamInterface<PassCase> {};

TEST_P(HeadOnLayers, IgnoredLayerPairsPassThroughEachOther) {
    const PassCase c = GetParam();
    Physics::SetGravity(Vector3::zero());
    Rigidbody* a = DynamicBox("A", {-2, 0, 0}, Vector3::one(), 8);
    Rigidbody* b = DynamicBox("B", {2, 0, 0}, Vector3::one(), 10);
    auto* log = a->gameObject()->AddComponent<ContactRecorder>();
    if (c.ignoreBeforeTheyMeet) Physics::IgnoreLayerCollision(8, 10);
    a->SetVelocity({2, 0, 0});
    b->SetVelocity({-2, 0, 0});
    // Pressed together so that they keep touching until the matrix changes.
    for (int i = 0; i < 60; ++i) {
        // An ignored pair gets no push and crosses on its starting speed alone. If the boxes are
        // unit cubes, as passed here, the faces start 3 units apart and close at 4 units a second,
        // so they would meet after 0.75 s.
        if (!c.ignoreBeforeTheyMeet) {
            a->AddForce({5, 0, 0});
            b->AddForce({-5, 0, 0});
        }
        Step();
    }
    if (c.ignoreWhileTouching) {
        ASSERT_EQ(log->Count("enter"), 1);
        Physics::IgnoreLayerCollision(8, 10);
        // The contact has stopped both bodies, so they need new speed to show that nothing holds
        // them apart any more.
        a->SetVelocity({2, 0, 0});
        b->SetVelocity({-2, 0, 0});
        Step(60);
    }
    if (c.passThrough) {
        // A started on the left, so having the larger x means it went through B.
        EXPECT_GT(a->position().x, b->position().x);
        if (c.ignoreBeforeTheyMeet) {
            // Checked only for the pair ignored from the start; the pair ignored while touching
            // has already logged its enter.
            EXPECT_EQ(log->Count("enter"), 0);
        }
    } else {
        EXPECT_LT(a->position().x, b->position().x);
        // A single enter over the whole run shows that the pressed contact did not break and start
        // again.
        EXPECT_EQ(log->Count("enter"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Matrix, HeadOnLayers,
                         ::testing::Values(PassCase{"Colliding", false, false, false}, PassCase{"IgnoredFromTheStart", true, false, true},
                                           PassCase{"IgnoredWhileTouching", false, true, true}),
                         [](const ::testing::TestParamInfo<PassCase>& info) { return std::string(info.param.name); });

TEST_F(LayerTest, ReallowedPairsCollideAgainAndLayerChangesApply) {
    Physics::SetGravity(Vector3::zero());
    Physics::IgnoreLayerCollision(8, 10);
    Rigidbody* a = DynamicBox("A", {-2, 0, 0}, Vector3::one(), 8);
    StaticBox("Wall", {2, 0, 0}, {1, 4, 4}, 10);
    // One step runs while the pair is ignored, so re-allowing it has to take effect on bodies
    // already in the simulation.
    Step();
    Physics::IgnoreLayerCollision(8, 10, false);
    a->SetVelocity({2, 0, 0});
    Step(60);
    // The wall's near face is at 2 - 0.5 = 1.5, so a unit box stops with its centre near 1.0.
    EXPECT_LT(a->position().x, 1.05f) << "the re-allowed pair collides";

    a->gameObject()->SetLayer(12);
    Physics::IgnoreLayerCollision(12, 10);
    a->transform()->SetPosition({-2, 0, 0});
    a->SetVelocity({5, 0, 0});
    Step(60);
    // The wall's far face is at 2.5, so a centre beyond 3.0 puts the whole box past it.
    EXPECT_GT(a->position().x, 3.0f) << "the new layer's row applies";
}

}  // namespace
}  // namespace Engine::PhysicsTest
