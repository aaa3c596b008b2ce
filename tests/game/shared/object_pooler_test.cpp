/*
 * Covers a pool that hands out inactive game objects in turn and grows by a copy once its objects
 * are in use. The tests that fill a pool use a template placed away from the origin with one
 * child, so an added object that kept the template's position or lost its child would show up.
 */
#include "game/shared/object_pooler.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "tests/game/game_test.h"

namespace Korvane {
namespace {

class ObjectPoolerTest : public Testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        templ = Engine::GameObject::CreateTemplate("Effect");
        templ->transform()->SetPosition({5.0f, 1.0f, 9.0f});
        Engine::GameObject::CreateTemplate("Child")->SetParent(templ, false);
    }
    Engine::GameObject* templ = nullptr;
};

TEST_F(ObjectPoolerTest, AnEmptyPoolHandsOutNothing) {
    ObjectPooler pool;
    EXPECT_EQ(pool.GetAvailableObject(), nullptr);
    EXPECT_TRUE(pool.Pool().empty());
}

TEST_F(ObjectPoolerTest, AddedObjectsWaitInactiveAtTheOrigin) {
    ObjectPooler pool(templ);
    Engine::GameObject* added = pool.Add(templ);
    // The constructor has already pooled one object, so Add brings in the second.
    ASSERT_EQ(pool.Pool().size(), 2u);
    EXPECT_FALSE(added->activeSelf());
    EXPECT_EQ(added->transform()->position(), Engine::Vector3::zero());
    EXPECT_EQ(added->transform()->childCount(), 1);
}

TEST_F(ObjectPoolerTest, ObjectsComeOutInTurnAndAFullPoolGrowsByOneCopy) {
    ObjectPooler pool(templ);
    pool.Add(templ);
    Engine::GameObject* first = pool.GetAvailableObject();
    Engine::GameObject* second = pool.GetAvailableObject();
    EXPECT_EQ(first, pool.Pool()[0].Get());
    EXPECT_EQ(second, pool.Pool()[1].Get());
    EXPECT_TRUE(first->activeSelf() && second->activeSelf());
    // With two objects the cursor runs 0, 1 and back to 0.
    EXPECT_EQ(pool.Index(), 0);

    // Moved so that a copy which inherited the position of an object in use would fail the zero
    // check below.
    first->transform()->SetPosition({1.0f, 2.0f, 3.0f});
    Engine::GameObject* copy = pool.GetAvailableObject();
    ASSERT_EQ(pool.Pool().size(), 3u);
    EXPECT_NE(copy, first);
    EXPECT_NE(copy, second);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(copy->transform()->position(), Engine::Vector3::zero());
    EXPECT_EQ(pool.Index(), 0);

    // Deactivated objects are handed out again, from the cursor on.
    second->SetActive(false);
    // Released in reverse order, yet first comes out first: the order follows the place in the
    // pool, not the time of release.
    first->SetActive(false);
    EXPECT_EQ(pool.GetAvailableObject(), first);
    EXPECT_EQ(pool.GetAvailableObject(), second);
    EXPECT_EQ(pool.Pool().size(), 3u);
}

TEST_F(ObjectPoolerTest, TheCursorWrapsAtTheEnd) {
    ObjectPooler pool(templ);
    pool.Add(templ);
    pool.SetIndex(1);
    EXPECT_EQ(pool.Index(), 1);
    // One past the last of two objects, so it reads back as 0.
    pool.SetIndex(2);
    EXPECT_EQ(pool.Index(), 0);
    pool.SetIndex(1);
    EXPECT_EQ(pool.GetAvailableObject(), pool.Pool()[1].Get());
    EXPECT_EQ(pool.Index(), 0);
}

}  // namespace
}  // namespace Korvane
