/*
 * Exercises the small helpers for lists, object trees, activation and access to fields by name,
 * mostly at their edges: null or empty input, no match, and entries that must be skipped. The tree
 * searches run on a small car hierarchy whose names differ in case or contain one another. Field
 * access runs on two local components that have to register their fields before a lookup can find
 * them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "game/ui/array_extensions.h"
#include "game/ui/reflection_extensions.h"
#include "game/ui/transform_extensions.h"
#include "tests/game/game_test.h"

using namespace Korvane;
using Engine::GameObject;

namespace {

class UtilitiesTest : public Testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Seeded before each test body, so draws from the global generator start from the same
        // state on every run.
        Engine::Random::Global().Seed(3);
    }
    // root(Car) > [Body, body > [body_trim], Wheels > [left_turn_signal, LEFT_TURN_SIGNAL]]
    GameObject* BuildCar() {
        auto make = [](const char* name, GameObject* parent) {
            GameObject* g = GameObject::Create(name);
            if (parent) g->SetParent(parent, false);
            return g;
        };
        // Creation order matters to the searches: Body comes before body, and the two turn signals
        // differ in case alone, so a result shows both the visiting order and the kind of match.
        GameObject* car = make("Car", nullptr);
        make("Body", car);
        GameObject* body = make("body", car);
        make("body_trim", body);
        GameObject* wheels = make("Wheels", car);
        make("left_turn_signal", wheels);
        make("LEFT_TURN_SIGNAL", wheels);
        return car;
    }
};

}  // namespace

TEST_F(UtilitiesTest, GetRandomElementCases) {
    std::vector<int> empty;
    std::vector<int> same{4, 4, 4};
    std::vector<int> mixed{1, 2, 3};
    EXPECT_EQ(ArrayExtensions::GetRandomElement<int>(nullptr), std::nullopt);
    EXPECT_EQ(ArrayExtensions::GetRandomElement(&empty), std::nullopt);
    // The second argument is a value to avoid. With all elements equal to it no candidate is left,
    // and the answer is the same as for a null or empty list.
    EXPECT_EQ(ArrayExtensions::GetRandomElement(&same, std::optional<int>(4)), std::nullopt) << "no endless redraw";
    std::vector<int> one{7};
    EXPECT_EQ(ArrayExtensions::GetRandomElement(&one, std::optional<int>(7)), std::nullopt);
    // An empty optional avoids nothing, so the single element can be drawn.
    EXPECT_EQ(ArrayExtensions::GetRandomElement(&one, std::optional<int>()), std::optional<int>(7));
    for (int i = 0; i < 200; ++i) {
        auto pick = ArrayExtensions::GetRandomElement(&mixed, std::optional<int>(2));
        ASSERT_TRUE(pick);
        EXPECT_NE(*pick, 2);
    }
    // Counters indexed by the drawn value. The list holds 1 to 3, so slot 0 stays at zero.
    std::vector<int> seen(4, 0);
    for (int i = 0; i < 300; ++i) seen[static_cast<size_t>(*ArrayExtensions::GetRandomElement(&mixed))]++;
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    EXPECT_GT(seen[3], 0) << "the last element can be drawn";
    EXPECT_EQ(ArrayExtensions::IndexOf(mixed, 3), 2);
    EXPECT_EQ(ArrayExtensions::IndexOf(mixed, 9), -1);
}

TEST_F(UtilitiesTest, FindChildWithNameCases) {
    GameObject* car = BuildCar();
    struct Case {
        const char* name;
        // Also selects the kind of match: true wants the whole name exactly, false accepts a part
        // of it in any case.
        bool matchCase;
        const char* expected;  // nullptr: nothing
    };
    const Case cases[] = {
        {"body", false, "Body"},        // pre-order: the first child containing "body" in any case
        {"body", true, "body"},         // exact only: not "Body", not "body_trim"
        {"car", false, "Car"},          // the parent itself comes first
        {"TRIM", false, "body_trim"},
        {"trim", true, nullptr},        // contains, but not equal
        {"wheel", true, nullptr},
    };
    for (const auto& c : cases) {
        Engine::Transform* t = TransformExtensions::FindChildWithName(car->transform(), c.name, c.matchCase);
        if (!c.expected) {
            EXPECT_EQ(t, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(t->gameObject()->name(), c.expected) << c.name;
    }
    EXPECT_EQ(TransformExtensions::FindChildWithName(nullptr, "x"), nullptr);

    // Starts with an unrelated entry, so a search that merely appended would end with three.
    std::vector<GameObject*> cache{car};
    TransformExtensions::FindAllChildWithName(car->transform(), "left_turn_signal", false, cache);
    ASSERT_EQ(cache.size(), 2u) << "the cached list is emptied first";
    EXPECT_EQ(cache[0]->name(), "left_turn_signal");
    EXPECT_EQ(cache[1]->name(), "LEFT_TURN_SIGNAL");
}

TEST_F(UtilitiesTest, ToggleAndSetActive) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c");
    child->SetParent(parent);
    parent->SetActive(false);
    SceneObjectExtensions::Toggle(child);  // inactive in the hierarchy, so it becomes active (it already is)
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    SceneObjectExtensions::Toggle(child);
    EXPECT_FALSE(child->activeSelf());
    // A plain toggle would switch the child back on here. The explicit false decides the state
    // instead.
    SceneObjectExtensions::Toggle(child, false);
    EXPECT_FALSE(child->activeSelf());
    SceneObjectExtensions::Toggle(nullptr);
    // The null sits before the child, so the child is reached only if the null is skipped and the
    // walk goes on.
    std::vector<GameObject*> list{parent, nullptr, child};
    SceneObjectExtensions::SetActive(&list, true);
    EXPECT_TRUE(child->activeSelf());
    SceneObjectExtensions::SetActive(nullptr);
}

namespace {
class BaseStats : public Engine::Behaviour {
    ENGINE_COMPONENT(BaseStats)
public:
    // A pointer to the private member can be formed only inside the class, so the registration is
    // a static method here, called by the test before any access by name.
    static void RegisterFields() {
        ReflectionExtensions::RegisterType("BaseStats", "");
        ReflectionExtensions::RegisterField("BaseStats", "_acceleration", &BaseStats::acceleration);
    }
    float Acceleration() const { return acceleration; }

private:
    float acceleration = 11.0f;
};
class CarStatsLike : public BaseStats {
    ENGINE_COMPONENT(CarStatsLike)
public:
    static void RegisterFields() {
        // The base is linked by its registered name. A lookup follows this link upwards when the
        // type itself lacks the field.
        ReflectionExtensions::RegisterType("CarStatsLike", "BaseStats");
        ReflectionExtensions::RegisterField("CarStatsLike", "id", &CarStatsLike::id);
    }
    std::string id = "a";
};
}  // namespace

TEST_F(UtilitiesTest, NamedFieldWritesWalkTheBaseTypes) {
    BaseStats::RegisterFields();
    CarStatsLike::RegisterFields();
    auto* s = GameObject::Create("s")->AddComponent<CarStatsLike>();
    // The field is registered on BaseStats, yet it is asked for on a CarStatsLike object.
    ASSERT_NE(ReflectionExtensions::GetPrivateField(*s, "_acceleration"), nullptr);
    ReflectionExtensions::SetPrivateFieldValue(*s, "_acceleration", 13.5f);
    EXPECT_FLOAT_EQ(s->Acceleration(), 13.5f);
    ReflectionExtensions::SetPrivateFieldValue(*s, "id", std::string("b"));
    EXPECT_EQ(s->id, "b");
    ReflectionExtensions::SetPrivateFieldValue(*s, "missing", 1);  // nothing happens
    EXPECT_EQ(ReflectionExtensions::GetPrivateField("BaseStats", "id"), nullptr) << "fields of a derived type are not on the base";
}
