/*
 * Checks the transform hierarchy: conversion between local and world space, reparenting, sibling
 * order and rotation. Expected poses are worked out by hand from simple parents, mostly quarter
 * turns and whole offsets, and compared with a small tolerance. Sibling order is instead compared
 * with a plain list of names that goes through the same changes as the real children.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_test_support.h"
#include "engine/core/game_object.h"

using namespace Engine;

namespace {

using TransformTest = EngineTest::SceneFixture;

// Compares by component with a tolerance because quarter turns go through trigonometry and rarely
// land on exact zeros.
void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

}  // namespace

TEST_F(TransformTest, ParentChainPointsAndDirections) {
    GameObject* p = GameObject::Create("p");
    p->transform()->SetPosition({10, 0, 0});
    p->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // +z turns to +x
    p->transform()->SetLocalScale({2, 2, 2});
    GameObject* c = GameObject::Create("c");
    // With false the child keeps its local pose, so it takes on the parent's rotation and scale.
    c->SetParent(p, false);
    c->transform()->SetLocalPosition({0, 0, 1});
    // The local point (0,0,1) is scaled to (0,0,2), turned to (2,0,0) and moved by (10,0,0), which
    // gives (12,0,0).
    ExpectNear(c->transform()->position(), {12, 0, 0}, "child position");
    ExpectNear(c->transform()->forward(), {1, 0, 0}, "child forward");
    // The inverse undoes the steps in reverse: 12 - 10 = 2, turned back to +z, then halved to 1.
    ExpectNear(p->transform()->InverseTransformPoint({12, 0, 0}), {0, 0, 1}, "inverse point");
    ExpectNear(p->transform()->TransformDirection({0, 0, 1}), {1, 0, 0}, "direction ignores scale");
    ExpectNear(p->transform()->TransformVector({0, 0, 1}), {2, 0, 0}, "vector takes scale");
    ExpectNear(p->transform()->InverseTransformDirection({1, 0, 0}), {0, 0, 1}, "inverse direction");
}

TEST_F(TransformTest, ReparentWithAndWithoutKeepingTheWorldPose) {
    GameObject* p = GameObject::Create("p");
    p->transform()->SetPosition({0, 0, 100});
    GameObject* a = GameObject::Create("a");
    a->transform()->SetPosition({1, 2, 3});
    a->SetParent(p, true);
    ExpectNear(a->transform()->position(), {1, 2, 3}, "kept world pose");
    // The parent is neither turned nor scaled, so only its offset is taken away: 3 - 100 = -97.
    ExpectNear(a->transform()->localPosition(), {1, 2, -97}, "recomputed local pose");
    GameObject* b = GameObject::Create("b");
    b->transform()->SetPosition({1, 2, 3});
    b->transform()->SetParent(p->transform(), false);
    // The local pose stays (1,2,3), so the parent's offset is added: 3 + 100 = 103.
    ExpectNear(b->transform()->position(), {1, 2, 103}, "kept local pose");
    EXPECT_EQ(p->transform()->childCount(), 2);
    EXPECT_EQ(p->transform()->GetChild(1), b->transform());
    EXPECT_EQ(p->transform()->Find("a"), a->transform());
    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(p->transform()->GetChild(0), b->transform());
}

// Children leave from the front most often (skid marks fading in order), from the middle, by destruction
// and by a new parent, while others arrive and move: the sibling order stays what a plain list would hold.
TEST_F(TransformTest, SiblingOrderSurvivesChildrenLeavingFromAnywhere) {
    GameObject* p = GameObject::Create("p");
    GameObject* elsewhere = GameObject::Create("elsewhere");
    std::vector<std::string> model;
    int made = 0;
    auto add = [&] {
        GameObject* c = GameObject::Create("c" + std::to_string(made++));
        c->SetParent(p, false);
        model.push_back(c->name());
    };
    auto expectOrder = [&](int step) {
        // An ASSERT inside this lambda leaves only the lambda, so the step loop goes on after a
        // failure; the step number in the message tells the failures apart.
        ASSERT_EQ(p->transform()->childCount(), static_cast<int>(model.size())) << "step " << step;
        for (size_t i = 0; i < model.size(); ++i) {
            Transform* child = p->transform()->GetChild(static_cast<int>(i));
            ASSERT_EQ(child->gameObject()->name(), model[i]) << "step " << step << ", child " << i;
            ASSERT_EQ(child->GetSiblingIndex(), static_cast<int>(i)) << "step " << step;
        }
    };
    for (int i = 0; i < 40; ++i) add();
    for (int step = 0; step < 200; ++step) {
        // Five steps remove three children and add two, so the 40 shrink by one a round until the
        // refill below holds the list at a handful.
        switch (step % 5) {
            case 0:  // the oldest destroyed
            case 1:
                // The order is checked in the same step with no frame run in between, so a
                // destroyed child has to leave its parent's list at once.
                Object::Destroy(p->transform()->GetChild(0)->gameObject());
                model.erase(model.begin());
                break;
            case 2:  // one from the middle hung elsewhere
                if (model.size() > 2) {
                    // The child moves before the model shrinks, so both sides use the same index;
                    // with 38 children that is 19.
                    p->transform()->GetChild(static_cast<int>(model.size() / 2))->SetParent(elsewhere->transform(), false);
                    model.erase(model.begin() + static_cast<long>(model.size() / 2));
                }
                break;
            case 3: {  // the last made first
                Transform* last = p->transform()->GetChild(static_cast<int>(model.size()) - 1);
                last->SetAsFirstSibling();
                // The name is copied to the front before the back entry is dropped, otherwise it
                // would be lost.
                model.insert(model.begin(), model.back());
                model.pop_back();
                break;
            }
            default:
                add();
                add();
        }
        expectOrder(step);
        // Keeps at least four children at the start of a step, so the first, middle and last child
        // exist whichever case comes next.
        if (model.size() < 4) add();
    }
}

TEST_F(TransformTest, RotateAndRotateAround) {
    GameObject* g = GameObject::Create("g");
    g->transform()->SetPosition({0, 0, 5});
    // The quarter turn about the origin moves (0,0,5) to (5,0,0) and turns the object by the same
    // angle, so it now faces +x.
    g->transform()->RotateAround({0, 0, 0}, Vector3::up(), 90);
    ExpectNear(g->transform()->position(), {5, 0, 0}, "orbit");
    ExpectNear(g->transform()->forward(), {1, 0, 0}, "faces along the orbit");
    // Turning by -90 cancels the 90 degrees gained from the orbit.
    g->transform()->Rotate({0, -90, 0});
    ExpectNear(g->transform()->forward(), {0, 0, 1}, "self rotation");
    // The target lies straight above the object at (5,0,0), so the view direction is parallel to
    // world up, where a cross product of the two has no length.
    g->transform()->LookAt(Vector3{5, 10, 0});
    ExpectNear(g->transform()->forward(), {0, 1, 0}, "look straight up");
}
