// GetComponent remembers its answers: each change to an object's components must show at once.
#include <gtest/gtest.h>

#include "core_test_support.h"
#include "engine/core/game_object.h"

using namespace Engine;

namespace {

class Part : public Behaviour {
    ENGINE_COMPONENT(Part)
};
class Wheel : public Part {
    ENGINE_COMPONENT(Wheel)
};

using ComponentLookupTest = EngineTest::SceneFixture;

TEST_F(ComponentLookupTest, AnswersFollowAddDestroyAndCopy) {
    GameObject* go = GameObject::Create("car");
    EXPECT_EQ(go->GetComponent<Part>(), nullptr);
    Wheel* first = go->AddComponent<Wheel>();
    EXPECT_EQ(go->GetComponent<Part>(), first);
    EXPECT_EQ(go->GetComponent<Wheel>(), first);
    Part* second = go->AddComponent<Part>();
    EXPECT_EQ(go->GetComponent<Part>(), first);

    // Asked to go, the first no longer answers, within the frame and after it.
    Object::Destroy(first);
    EXPECT_EQ(go->GetComponent<Part>(), second);
    EXPECT_EQ(go->GetComponent<Wheel>(), nullptr);
    Frames(1);
    EXPECT_EQ(go->GetComponent<Part>(), second);

    GameObject* copy = Instantiate(go);
    Part* copied = copy->GetComponent<Part>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, second);
    EXPECT_EQ(copied->gameObject(), copy);

    Object::Destroy(second);
    Frames(1);
    EXPECT_EQ(go->GetComponent<Part>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Part>(), copied);
}

}  // namespace
