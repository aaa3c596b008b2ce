/*
 * Checks the scene queries: raycasts, sphere and box sweeps, and overlap tests. Most tests place
 * shapes at known depths along +z, query from the origin and compare the distance with the near
 * surface worked out by hand. They also fix what a hit reports, how layers and triggers filter the
 * results, and the order of several hits. Many of them query without stepping first, so colliders
 * must follow their transforms at query time and not just after a step.
 */
#include <functional>
#include <string>

#include "tests/engine/physics/physics_test_support.h"

namespace Engine::PhysicsTest {
namespace {

class QueryTest : public PhysicsFixture {};

constexpr int kTraffic = 9;

// Each query looks from the origin toward +z, where a box sits on the traffic layer.
using Query = std::function<bool(int mask)>;
// One kind of query wrapped as a yes-or-no question, so that a single loop can run every kind
// against every mask. The name only labels failures.
struct QueryCase {
    const char* name;
    Query hitsTarget;
};

// The entries that fill a buffer or list compare the count with 1, so reporting the target twice
// fails as well as missing it.
const QueryCase kQueries[] = {
    {"Raycast",
     [](int mask) {
         RaycastHit hit;
         return Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 100, mask) && hit.collider;
     }},
    {"SphereCast",
     [](int mask) {
         RaycastHit hit;
         return Physics::SphereCast({0, 0, 0}, 0.5f, Vector3::forward(), hit, 100, mask);
     }},
    {"SphereCastNonAlloc",
     [](int mask) {
         RaycastHit hits[4];
         return Physics::SphereCastNonAlloc({0, 0, 0}, 0.5f, Vector3::forward(), hits, 4, 100, mask) == 1;
     }},
    {"BoxCast",
     [](int mask) {
         RaycastHit hit;
         return Physics::BoxCast({0, 0, 0}, {0.5f, 0.5f, 0.5f}, Vector3::forward(), hit, Quaternion::identity(), 100, mask);
     }},
    {"OverlapBoxNonAlloc",
     [](int mask) {
         Collider* found[4];
         // An overlap has no direction to travel, so it is placed on the target at z = 10 instead
         // of at the origin.
         return Physics::OverlapBoxNonAlloc({0, 0, 10}, {1, 1, 1}, found, 4, Quaternion::identity(), mask) == 1;
     }},
    {"OverlapSphere",
     [](int mask) {
         return Physics::OverlapSphere({0, 0, 10}, 1.0f, mask).size() == 1;
     }},
};

TEST_F(QueryTest, QueriesSeeOnlyTheMaskedLayers) {
    StaticBox("Traffic", {0, 0, 10}, {2, 2, 2}, kTraffic);
    struct MaskCase {
        int mask;
        bool hit;
    };
    // A mask holds one bit per layer, so layer 9 is 1 << 9 = 512. The last mask, 1 + 512 = 513,
    // shows that extra layers do not hide the target.
    const MaskCase masks[] = {{1 << kTraffic, true}, {1 << 0, false}, {Physics::kAllLayers, true}, {(1 << 0) | (1 << kTraffic), true}};
    for (const QueryCase& q : kQueries)
        for (const MaskCase& m : masks) EXPECT_EQ(q.hitsTarget(m.mask), m.hit) << q.name << " mask " << m.mask;
}

TEST_F(QueryTest, TriggersAreSkippedUnlessAskedFor) {
    StaticBox("Zone", {0, 0, 10}, {2, 2, 2})->GetComponent<BoxCollider>()->SetIsTrigger(true);
    RaycastHit hit;
    // With no trigger argument a query skips triggers; the same ray finds the zone once Collide is
    // passed.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 100));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 100, Physics::kAllLayers, QueryTriggerInteraction::Collide));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 10}, 1.0f).empty());
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 10}, 1.0f, Physics::kAllLayers, QueryTriggerInteraction::Collide).size(), 1u);
}

TEST_F(QueryTest, RaycastReportsPointNormalDistanceAndOwner) {
    Rigidbody* body = DynamicBox("Car", {0, 0, 10}, {2, 2, 2});
    body->SetUseGravity(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 100));
    // The box is 2 deep and centred at z = 10, so its near face is at 9. The normal points back
    // toward the ray's origin.
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 9.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit.collider, body->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, body);
    EXPECT_EQ(hit.transform, body->transform());
    // The face is at 9, so a ray of length 8.5 ends before it.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 8.5f)) << "beyond maxDistance";
}

// Two child colliders share one body. A hit must name the child that was struck in its collider
// field, while its transform field still gives the body's object.
TEST_F(QueryTest, HitsOnABodyNameTheChildColliderThatWasHit) {
    GameObject* car = GameObject::Create("Car");
    Rigidbody* body = car->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    Collider* parts[2];
    for (int i = 0; i < 2; ++i) {
        GameObject* part = GameObject::Create(i == 0 ? "Left" : "Right");
        part->transform()->SetParent(car->transform(), false);
        part->transform()->SetLocalPosition({i == 0 ? -2.0f : 2.0f, 0, 0});
        parts[i] = part->AddComponent<BoxCollider>();
    }
    // The parts were placed locally, so moving the root carries them to x = -2 and x = 2 at z =
    // 10. No step runs before the queries.
    car->transform()->SetPosition({0, 0, 10});
    for (int i = 0; i < 2; ++i) {
        Vector3 origin{i == 0 ? -2.0f : 2.0f, 0, 0};
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(origin, Vector3::forward(), hit, 100)) << i;
        EXPECT_EQ(hit.collider, parts[i]) << "ray " << i;
        EXPECT_EQ(hit.transform, car->transform()) << "hits report the body's transform";
        ASSERT_TRUE(Physics::SphereCast(origin, 0.2f, Vector3::forward(), hit, 100)) << i;
        EXPECT_EQ(hit.collider, parts[i]) << "sweep " << i;
    }
    // The sphere lies wholly inside the right part, so the left one must not appear even though
    // both belong to the same body.
    std::vector<Collider*> found = Physics::OverlapSphere({2, 0, 10}, 0.3f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], parts[1]);
}

TEST_F(QueryTest, SphereCastAllIsSortedAndReportsStartingOverlapAtDistanceZero) {
    // The boxes are created from farthest to nearest, so results returned in creation order would
    // fail the sorting checks.
    Collider* far = StaticBox("Far", {0, 0, 20}, {2, 2, 2}, kTraffic)->GetComponent<Collider>();
    Collider* near = StaticBox("Near", {0, 0, 8}, {2, 2, 2}, kTraffic)->GetComponent<Collider>();
    Collider* inside = StaticBox("Inside", {0, 0, 0.5f}, {2, 2, 2}, kTraffic)->GetComponent<Collider>();

    RaycastHit hits[8];
    int n = Physics::SphereCastNonAlloc({0, 0, 0}, 0.5f, Vector3::forward(), hits, 8, 100, 1 << kTraffic);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(hits[0].collider, inside);
    EXPECT_EQ(hits[0].distance, 0.0f);
    // A shape that already overlaps at the start has no meaningful contact point, so the hit
    // reports distance 0 and a zero point. Callers must not read that point as a real position.
    EXPECT_EQ(hits[0].point, Vector3::zero());
    EXPECT_EQ(hits[1].collider, near);
    // The sphere touches when its front reaches the face: 8 - 1 - 0.5 = 6.5. For the far box it is
    // 20 - 1 - 0.5 = 18.5.
    EXPECT_NEAR(hits[1].distance, 6.5f, 0.02f);
    EXPECT_EQ(hits[2].collider, far);
    EXPECT_NEAR(hits[2].distance, 18.5f, 0.02f);

    // With room for two of the three hits, the nearest ones are kept: the box around the origin,
    // then the near one.
    EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0, 0}, 0.5f, Vector3::forward(), hits, 2, 100, 1 << kTraffic), 2) << "capped";
    EXPECT_EQ(hits[1].collider, near);

    RaycastHit first;
    ASSERT_TRUE(Physics::BoxCast({0, 0, 0}, {0.5f, 0.5f, 0.5f}, Vector3::forward(), first, Quaternion::identity(), 100, 1 << kTraffic));
    EXPECT_EQ(first.collider, inside) << "a car right in front is found";
    EXPECT_EQ(first.distance, 0.0f);

    // A sweep that looks only ahead can skip what it starts inside; what lies ahead is still found.
    n = Physics::BoxCastNonAlloc({0, 0, 0}, {0.5f, 0.5f, 0.5f}, Vector3::forward(), hits, 8, Quaternion::identity(), 100,
                                 1 << kTraffic, QueryTriggerInteraction::Ignore, StartOverlaps::Skip);
    std::vector<Collider*> seen;
    for (int i = 0; i < n; ++i)
        if (hits[i].distance > 0.0f) seen.push_back(hits[i].collider);
    EXPECT_EQ(seen, (std::vector<Collider*>{near, far}));
}

TEST_F(QueryTest, BoxCastHonoursOrientation) {
    // The post spans x from 1.75 to 2.25. Unturned, the swept box reaches only x = 0.1; turned by
    // 90 degrees its half length of 2.0 lies along x and overlaps the post.
    StaticBox("Post", {2.0f, 0, 10}, {0.5f, 2, 0.5f});
    RaycastHit hit;
    // A long thin box swung to lie across the road reaches the post; the unturned one does not.
    Vector3 half{0.1f, 0.5f, 2.0f};
    EXPECT_FALSE(Physics::BoxCast({0, 0, 0}, half, Vector3::forward(), hit, Quaternion::identity(), 20));
    EXPECT_TRUE(Physics::BoxCast({0, 0, 0}, half, Vector3::forward(), hit, Quaternion::Euler(0, 90, 0), 20));
}

TEST_F(QueryTest, QueriesSeeTransformsMovedByCodeBeforeAnyStep) {
    GameObject* wall = StaticBox("Wall", {0, 0, 10}, {4, 4, 1});
    // The step lets the simulation take in the wall at z = 10, so the later ray would report 9.5
    // if it used that old pose.
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 100));
    wall->transform()->SetPosition({0, 0, 30});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 100));
    // The wall is 1 deep, so its near face is at 30 - 0.5 = 29.5.
    EXPECT_NEAR(hit.distance, 29.5f, 1e-3f);

    Rigidbody* body = DynamicBox("Car", {0, 0, 50});
    body->SetUseGravity(false);
    // The same must hold for a dynamic body moved before its first step: it is created at 50, but
    // the ray has to meet it at 5 - 0.5 = 4.5.
    body->transform()->SetPosition({0, 0, 5});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 100));
    EXPECT_EQ(hit.rigidbody, body);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

TEST_F(QueryTest, AColliderMovesWithWhatItHangsFrom) {
    GameObject* holder = GameObject::Create("Holder");
    GameObject* other = GameObject::Create("Other");
    other->transform()->SetPosition({0, 0, 40});
    GameObject* wall = StaticBox("Wall", {0, 0, 10}, {4, 4, 1});
    // Passing true keeps the wall's world pose, so attaching it leaves the hit at 10 - 0.5 = 9.5.
    wall->SetParent(holder, true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 100));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    // Each move is of something else: the parent, the parent's parent, the place it hangs.
    holder->transform()->SetPosition({0, 0, 10});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 100));
    // The wall keeps its local offset of 10 from the holder, so its centre is now at 20.
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);
    // Passing false keeps the holder's local position of 10, which now counts from the new parent
    // at 40. The wall's centre is at 40 + 10 + 10 = 60.
    holder->SetParent(other, false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 100));
    EXPECT_NEAR(hit.distance, 59.5f, 1e-3f);
    other->transform()->SetLocalScale({1, 1, 2});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 100));
    // The scale stretches everything below the parent, both the offsets and the wall's thickness.
    // The near face was 19.5 from the parent and is now 39, which gives 79.
    EXPECT_NEAR(hit.distance, 40.0f + 2.0f * 19.5f, 1e-3f);
    // A step must not change the answer, so the pose used by queries and the one the simulation
    // settles on agree.
    Step();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 100));
    EXPECT_NEAR(hit.distance, 79.0f, 1e-3f);
}

TEST_F(QueryTest, ScaledCollidersQueryAtTheirScaledSize) {
    GameObject* box = StaticBox("Box", {0, 0, 10}, {1, 1, 1});
    // The box becomes 4 deep, so its near face is at 10 - 2 = 8. The bounds must show the scaled
    // size around the same centre.
    box->transform()->SetLocalScale({1, 1, 4});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 100));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
    Bounds b = box->GetComponent<Collider>()->bounds();
    EXPECT_NEAR(b.size().z, 4.0f, 1e-3f);
    EXPECT_NEAR(b.center.z, 10.0f, 1e-3f);
}

TEST_F(QueryTest, EveryColliderShapeIsHitAtItsSurface) {
    struct ShapeCase {
        const char* name;
        std::function<void(GameObject*)> build;
        float distance;  // along +z from the origin to a shape centred at z = 10
    };
    const ShapeCase cases[] = {
        {"box",
         [](GameObject* g) {
             // Half of the depth of 3 is 1.5, so the face is at 8.5.
             g->AddComponent<BoxCollider>()->SetSize({1, 1, 3});
         },
         8.5f},
        {"sphere", [](GameObject* g) { g->AddComponent<SphereCollider>()->SetRadius(2); }, 8.0f},
        {"capsule along z",
         [](GameObject* g) {
             auto* c = g->AddComponent<CapsuleCollider>();
             c->SetDirection(CapsuleCollider::ZAxis);
             // The height includes the rounded ends: half of 4 puts the tip at 10 - 2 = 8, with no
             // radius added on top.
             c->SetHeight(4);
         },
         8.0f},
        {"capsule along y", [](GameObject* g) { g->AddComponent<CapsuleCollider>()->SetHeight(4); }, 9.5f},
        {"centred box",
         [](GameObject* g) {
             auto* c = g->AddComponent<BoxCollider>();
             // The offset moves the collider but not the object: the centre goes to 9, and half a
             // unit of depth puts the face at 8.5.
             c->SetCenter({0, 0, -1});
         },
         8.5f},
        {"triangle wall",
         [](GameObject* g) {
             // A single triangle one unit in front of the object. The ray passes through the
             // inside of it, at x = 0 and y = 0.
             g->AddComponent<MeshCollider>()->SetMesh({{-1, -1, -1}, {1, -1, -1}, {0, 1, -1}}, {0, 1, 2});
         },
         9.0f},
        {"convex hull",
         [](GameObject* g) {
             auto* c = g->AddComponent<MeshCollider>();
             // The flat side of this tetrahedron faces the ray at local z = -2, which is 8 in the
             // world.
             c->SetMesh({{-1, -1, -2}, {1, -1, -2}, {0, 1, -2}, {0, 0, 2}}, {0, 1, 2, 0, 1, 3, 1, 2, 3, 2, 0, 3});
             c->SetConvex(true);
         },
         8.0f},
    };
    for (const ShapeCase& c : cases) {
        GameObject* g = GameObject::Create(c.name);
        g->transform()->SetPosition({0, 0, 10});
        c.build(g);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 100)) << c.name;
        // Convex hulls keep a thin skin of margin around them.
        EXPECT_NEAR(hit.distance, c.distance, 0.011f) << c.name;
        EXPECT_EQ(hit.collider, g->GetComponent<Collider>()) << c.name;
        // Shapes share one spot, so a leftover would block a later ray: the sphere's surface at
        // 8.0 lies in front of the upright capsule's at 9.5.
        Object::Destroy(g);
    }
}

TEST_F(QueryTest, ConvexMeshBodyRestsOnATriangleFloor) {
    GameObject* floor = GameObject::Create("Floor");
    floor->AddComponent<MeshCollider>()->SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
    GameObject* rock = GameObject::Create("Rock");
    rock->transform()->SetPosition({0, 2, 0});
    auto* hull = rock->AddComponent<MeshCollider>();
    // No triangle indices are given, so the convex shape has to come from the points alone. They
    // form a pyramid whose base is 0.5 below the object's origin.
    hull->SetMesh({{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f}, {0, 0.5f, 0}}, {});
    hull->SetConvex(true);
    Rigidbody* body = rock->AddComponent<Rigidbody>();
    Step(100);
    // With its base on the floor at y = 0, the rock's origin rests at 0.5. The tolerance leaves
    // room for collision margins and settling.
    EXPECT_NEAR(body->position().y, 0.5f, 0.03f);
}

}  // namespace
}  // namespace Engine::PhysicsTest
