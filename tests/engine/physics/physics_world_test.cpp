/*
 * Stress tests for how the physics world keeps up with the scene. A seeded loop spawns, destroys,
 * moves, reparents and toggles objects for up to 600 frames while behaviours on them make further
 * changes from inside contact callbacks. After each step the body and static collider counts are
 * recomputed from the scene and compared with the physics statistics. Loop and callbacks draw from
 * one random generator, so the order of draws is part of the scenario. A second test rests 300
 * separate boxes on the ground and checks that each settles and reports its contact.
 */
#include <random>
#include <string>
#include <vector>

#include "tests/engine/physics/physics_test_support.h"

namespace Engine::PhysicsTest {
namespace {

// Lashes out from contact callbacks: destroys the other side, switches itself off, queries the world,
// drops its body or flips its collider to a trigger.
class Vandal final : public Behaviour {
    ENGINE_COMPONENT(Vandal)
public:
    // Points at the test's generator. Act dereferences it on each callback, so it has to be set
    // before the next step.
    std::mt19937* rng = nullptr;
    void OnCollisionEnter(const Collision& c) override { Act(c.gameObject); }
    void OnCollisionExit(const Collision& c) override { Act(c.gameObject); }
    void OnTriggerEnter(Collider* other) override { Act(other->gameObject()); }

private:
    // Draws 0 to 4 act and 5 to 9 do nothing, so about half the callbacks change or query the
    // world. The other side may be null for collisions, which the destroy case checks.
    void Act(GameObject* other) {
        switch ((*rng)() % 10) {
            case 0:
                if (other && other->name() != "Ground") Object::Destroy(other);
                break;
            case 1:
                gameObject()->SetActive(false);
                break;
            case 2:
                Physics::Raycast(transform()->position(), Vector3::down(), 10);
                break;
            case 3:
                if (auto* rb = GetComponent<Rigidbody>()) Object::Destroy(rb);
                break;
            case 4:
                if (auto* c = GetComponent<Collider>()) c->SetIsTrigger(!c->isTrigger());
                break;
            default:
                break;
        }
    }
};

class WorldChurn : public PhysicsFixture, public ::testing::WithParamInterface<unsigned> {
protected:
    GameObject* SpawnCluster(std::mt19937& rng, Vector3 at) {
        GameObject* root = GameObject::Create("Cluster");
        root->transform()->SetPosition(at);
        root->SetLayer(8 + static_cast<int>(rng() % 3));
        if (rng() % 2) root->AddComponent<BoxCollider>();
        for (unsigned k = 0, kids = rng() % 3; k < kids; ++k) {
            GameObject* child = GameObject::Create("Part");
            child->transform()->SetParent(root->transform(), false);
            child->transform()->SetLocalPosition({static_cast<float>(k), 0, 0});
            if (rng() % 2)
                child->AddComponent<SphereCollider>()->SetIsTrigger(rng() % 3 == 0);
            else
                child->AddComponent<CapsuleCollider>();
            // A body on a part nests under the root, which may get one of its own below, so
            // colliders have to be attributed to the right body.
            if (rng() % 4 == 0) child->AddComponent<Rigidbody>();
            child->AddComponent<Vandal>()->rng = &rng;
        }
        if (rng() % 3) {
            auto* rb = root->AddComponent<Rigidbody>();
            rb->SetIsKinematic(rng() % 4 == 0);
            if (rng() % 3 == 0) rb->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
            rb->SetVelocity({static_cast<float>(rng() % 21) - 10, 0, static_cast<float>(rng() % 21) - 10});
        }
        root->AddComponent<Vandal>()->rng = &rng;
        return root;
    }

    // Builds an open pyramid: a 4 by 4 base outline at y 0, an apex at height 1, four side
    // triangles and no floor. About half are convex with a dynamic body, a quarter concave and
    // kinematic, and a quarter concave without a body, so a concave mesh never gets a dynamic one
    // here.
    static GameObject* SpawnMesh(std::mt19937& rng, Vector3 at) {
        GameObject* go = GameObject::Create("Mesh");
        go->transform()->SetPosition(at);
        auto* mesh = go->AddComponent<MeshCollider>();
        mesh->SetMesh({{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}, {0, 1, 0}}, {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4});
        if (rng() % 2) {
            mesh->SetConvex(true);
            go->AddComponent<Rigidbody>();
        } else if (rng() % 2) {
            go->AddComponent<Rigidbody>()->SetIsKinematic(true);
        }
        return go;
    }

    // What the world should hold: a body per active rigidbody, and a volume of its own for every
    // collider that is not part of a body's shape.
    static void ExpectWorldMatchesScene(int frame) {
        // Pushes pending scene changes into the world first; otherwise the counts could lag behind
        // the latest edits.
        Physics::SyncTransforms();
        int bodies = 0, volumes = 0;
        for (Rigidbody* rb : FindObjectsOfType<Rigidbody>()) bodies += rb->gameObject()->activeInHierarchy();
        for (Collider* c : FindObjectsOfType<Collider>()) {
            if (!c->enabled()) continue;
            auto* mesh = dynamic_cast<MeshCollider*>(c);
            bool concave = mesh && !mesh->convex();
            // Each enabled collider adds 0 or 1: a solid box on a body adds 0, while a trigger on
            // the same body or a concave mesh adds 1, since neither joins the body's shape.
            volumes += c->isTrigger() || concave || !c->attachedRigidbody();
        }
        ASSERT_EQ(Physics::GetStats().bodies, bodies) << "frame " << frame;
        ASSERT_EQ(Physics::GetStats().staticColliders, volumes) << "frame " << frame;
    }
};

TEST_P(WorldChurn, WorldFollowsEveryChangeMadeFromCodeAndCallbacks) {
    std::mt19937 rng(GetParam());
    StaticBox("Ground", {0, -0.5f, 0}, {60, 1, 60});
    std::vector<Ref<GameObject>> spawned;
    auto pick = [&]() -> GameObject* { return spawned.empty() ? nullptr : spawned[rng() % spawned.size()].Get(); };
    // Leaves meshes out, so their bodies are not destroyed or switched between kinematic and
    // dynamic, and a concave one stays kinematic.
    auto body = [](GameObject* g) { return g && g->name() != "Mesh" ? g->GetComponent<Rigidbody>() : nullptr; };
    int touching = 0;
    for (int frame = 0; frame < 600; ++frame) {
        Vector3 at{static_cast<float>(rng() % 10) - 5, 2.0f + static_cast<float>(rng() % 5), static_cast<float>(rng() % 10) - 5};
        GameObject* g = pick();
        switch (rng() % 13) {
            case 0:
            case 1:
                spawned.emplace_back(SpawnCluster(rng, at));
                break;
            case 2:
                spawned.emplace_back(SpawnMesh(rng, {at.x, 0.2f, at.z}));
                break;
            case 3:
                if (g) Object::Destroy(g);
                break;
            case 4:
                if (g) g->SetActive(!g->activeSelf());
                break;
            case 5:
                if (Rigidbody* rb = body(g)) Object::Destroy(rb);
                break;
            case 6:
                if (g && g->name() != "Mesh" && !g->GetComponent<Rigidbody>()) g->AddComponent<Rigidbody>();
                break;
            case 7:
                if (g) g->transform()->SetPosition(at);
                break;
            case 8:
                if (g)
                    if (auto* c = g->GetComponentInChildren<Collider>()) c->SetEnabled(!c->enabled());
                break;
            case 9:
                if (g) g->transform()->SetLocalScale({1.0f + static_cast<float>(rng() % 3), 1, 1});
                break;
            case 10:
                Physics::IgnoreLayerCollision(8 + static_cast<int>(rng() % 3), 8 + static_cast<int>(rng() % 3), rng() % 2);
                break;
            case 11: {
                RaycastHit hits[8];
                Physics::SphereCastNonAlloc(at, 1, Vector3::forward(), hits, 8, 20);
                Physics::OverlapSphere(at, 3);
                break;
            }
            case 12:
                // A detached child is no longer reached through the spawned list, but it stays in
                // the scene and is still counted by the comparison.
                if (g && g->transform()->childCount() > 0) g->transform()->GetChild(0)->SetParent(nullptr);
                if (Rigidbody* rb = body(g)) rb->SetIsKinematic(!rb->isKinematic());
                break;
        }
        Step();
        touching = std::max(touching, Physics::GetStats().contacts);
        // Drops handles whose object is gone, whether this loop or a callback destroyed it, so
        // pick does not return a dead one.
        std::erase_if(spawned, [](const Ref<GameObject>& r) { return !r; });
        ExpectWorldMatchesScene(frame);
        // A failed ASSERT returns only from the helper, so the loop has to stop itself.
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(touching, 3) << "the churn should have made contacts to deliver";
}

INSTANTIATE_TEST_SUITE_P(Seeds, WorldChurn, ::testing::Values(1u, 2u, 3u));

// Far more touching pairs than any race has: those past Bullet's pools still collide and report.
class ContactPile : public PhysicsFixture {};

// Boxes stand 3 apart in rows of 20, so they touch the ground but not each other: 300 pairs. Index
// 0 is at x -30, z -30 and index 299 at x 27, z 12, well inside the 200 wide ground.
TEST_F(ContactPile, EveryBoxOfAPileLargerThanThePoolsRestsAndReports) {
    StaticBox("Ground", {0, -0.5f, 0}, {200, 1, 200});
    std::vector<Rigidbody*> boxes;
    std::vector<ContactRecorder*> recorders;
    for (int i = 0; i < 300; ++i) {
        Rigidbody* rb = DynamicBox("Box", {static_cast<float>(i % 20) * 3 - 30, 0.6f, static_cast<float>(i / 20) * 3 - 30});
        boxes.push_back(rb);
        recorders.push_back(rb->gameObject()->AddComponent<ContactRecorder>());
    }
    Step(50);
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(boxes[i]->position().y, 0.5f, 0.05f);
        EXPECT_NE(recorders[i]->First("enter"), nullptr);
    }
}

}  // namespace
}  // namespace Engine::PhysicsTest
