/*
 * Checks how Instantiate copies a hierarchy: handles to objects inside the original must lead
 * inside the copy, while handles to outside objects keep their target. Each test builds an
 * original, as a template or a live object, puts components on it, instantiates it and inspects
 * the result. Linker relies on its implicit copy constructor and Assigner writes its handles in
 * its own, so both ways of filling a copy are exercised. Linker's counter also shows whether the
 * original or the copy received Awake.
 */
#include <gtest/gtest.h>

#include "core_test_support.h"
#include "engine/core/game_object.h"

using namespace Engine;

namespace {

class Linker : public Behaviour {
    ENGINE_COMPONENT(Linker)
public:
    Ref<GameObject> child;        // inside the hierarchy
    Ref<Linker> sibling;          // a component inside the hierarchy
    Ref<GameObject> outside;      // outside: must keep pointing at the original
    // These handles sit in the vector's separate storage, not within the component itself, so
    // remapping has to reach them there too.
    std::vector<Ref<Transform>> list;
    int awakeCount = 0;
    void Awake() override { ++awakeCount; }
};

// Writes its handles in its copy constructor the ways a component may: assigning, setting from a
// pointer, and growing a list one handle at a time (the list's storage moves while the copy is made).
class Assigner : public Behaviour {
    ENGINE_COMPONENT(Assigner)
public:
    Assigner() = default;
    Assigner(const Assigner& other) : Behaviour(other) {
        assigned = other.assigned;
        fromPointer = other.fromPointer.Get();
        // Converts a GameObject handle to an Object handle, so the remapped target must survive a
        // change of handle type.
        asBase = other.assigned;
        // Nothing is reserved, so growing to nine items relocates handles already written. An
        // address noted for an earlier handle would no longer be valid.
        for (const auto& item : other.grown) grown.push_back(item);
    }
    Ref<GameObject> assigned;
    Ref<Transform> fromPointer;
    Ref<Object> asBase;
    std::vector<Ref<GameObject>> grown;
};

using InstantiateTest = EngineTest::SceneFixture;

}  // namespace

TEST_F(InstantiateTest, DeepCopyRemapsReferencesInsideTheCopy) {
    GameObject* outside = GameObject::Create("outside");
    GameObject* root = GameObject::CreateTemplate("car");
    GameObject* wheel = GameObject::CreateTemplate("wheel");
    wheel->SetParent(root);
    wheel->transform()->SetLocalPosition({1, 0, 2});
    root->SetTag("Player");
    root->SetLayer(9);
    auto* a = root->AddComponent<Linker>();
    auto* b = wheel->AddComponent<Linker>();
    a->child = wheel;
    a->sibling = b;
    a->outside = outside;
    a->list = {root->transform(), wheel->transform()};
    EXPECT_EQ(a->awakeCount, 0) << "templates never receive lifecycle calls";

    GameObject* copy = Instantiate(root, Vector3{0, 0, 50}, Quaternion::identity());
    auto* ca = copy->GetComponent<Linker>();
    ASSERT_NE(ca, nullptr);
    GameObject* copyWheel = copy->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(ca->child.Get(), copyWheel);
    EXPECT_EQ(ca->sibling.Get(), copyWheel->GetComponent<Linker>());
    EXPECT_EQ(ca->outside.Get(), outside);
    ASSERT_EQ(ca->list.size(), 2u);
    EXPECT_EQ(ca->list[0].Get(), copy->transform());
    EXPECT_EQ(ca->list[1].Get(), copyWheel->transform());
    EXPECT_EQ(copy->tag(), "Player");
    EXPECT_EQ(copy->layer(), 9);
    // The root is placed at z 50 and the wheel keeps its local offset (1, 0, 2), which gives (1,
    // 0, 52) in the world.
    EXPECT_EQ(copyWheel->transform()->position(), (Vector3{1, 0, 52}));
    // The copy of a template is an ordinary scene object, so it wakes exactly once, with the count
    // starting from the template's 0.
    EXPECT_EQ(ca->awakeCount, 1);
    EXPECT_TRUE(copy->activeInHierarchy());
    // The original is untouched.
    EXPECT_EQ(a->child.Get(), wheel);
}

TEST_F(InstantiateTest, HandlesWrittenInACopyConstructorAreRemapped) {
    GameObject* outside = GameObject::Create("outside");
    GameObject* root = GameObject::CreateTemplate("car");
    GameObject* wheel = GameObject::CreateTemplate("wheel");
    wheel->SetParent(root);
    auto* a = root->AddComponent<Assigner>();
    a->assigned = wheel;
    a->fromPointer = wheel->transform();
    // Items cycle through root, wheel and outside three times, so one list mixes handles that must
    // change with handles that must not.
    for (int i = 0; i < 9; ++i) a->grown.emplace_back(i % 3 == 2 ? outside : (i % 3 == 1 ? wheel : root));

    GameObject* copy = Instantiate(root);
    auto* ca = copy->GetComponent<Assigner>();
    GameObject* copyWheel = copy->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(ca->assigned.Get(), copyWheel);
    EXPECT_EQ(ca->fromPointer.Get(), copyWheel->transform());
    EXPECT_EQ(ca->asBase.Get(), copyWheel);
    ASSERT_EQ(ca->grown.size(), 9u);
    for (size_t i = 0; i < ca->grown.size(); ++i)
        EXPECT_EQ(ca->grown[i].Get(), i % 3 == 2 ? outside : (i % 3 == 1 ? copyWheel : copy)) << "item " << i;
    EXPECT_EQ(a->assigned.Get(), wheel);
}

TEST_F(InstantiateTest, CopyOfALiveObjectAndOfAComponent) {
    GameObject* live = GameObject::Create("live");
    auto* l = live->AddComponent<Linker>();
    l->outside = live;  // points at itself: the copy must point at the copy
    // Passing a component copies the whole object that owns it and returns the matching component
    // on the copy.
    Linker* copy = Instantiate(l);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, l);
    EXPECT_EQ(copy->outside.Get(), copy->gameObject());
    EXPECT_EQ(copy->gameObject()->name(), "live");
}

TEST_F(InstantiateTest, InactiveOriginalGivesInactiveCopy) {
    GameObject* t = GameObject::CreateTemplate("t");
    t->SetActive(false);
    auto* l = t->AddComponent<Linker>();
    GameObject* copy = Instantiate(t);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->GetComponent<Linker>()->awakeCount, 0);
    // The copy inherits the inactive flag, which holds Awake back until this first activation.
    copy->SetActive(true);
    EXPECT_EQ(copy->GetComponent<Linker>()->awakeCount, 1);
    // Waking the copy must leave the template's own component asleep.
    EXPECT_EQ(l->awakeCount, 0);
}
