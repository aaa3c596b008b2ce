/*
 * Loads small scenes in single, additive and asynchronous mode and checks which objects, events
 * and counts are left, then covers object lookup and requests for unknown scenes. The fixture
 * registers three scenes whose callbacks each create one named object, so finding that name shows
 * that the scene is loaded. The runtime and the scene registry are static, so they are reset
 * before and after a test. A load asked for outside a frame is checked right after the call, while
 * one asked for inside a frame or asynchronously needs Runtime::Step to finish.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_test_support.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

using namespace Engine;

namespace {

// Has no behaviour of its own; it gives the typed search one component to count in the Menu scene.
class Marker : public Behaviour {
    ENGINE_COMPONENT(Marker)
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::ResetForTests();
        SceneManager::ClearRegistry();
        SceneManager::RegisterScene(0, "Loading", [](Scene&) { GameObject::Create("loading-thing"); });
        SceneManager::RegisterScene(1, "Menu", [](Scene&) { GameObject::Create("menu-thing")->AddComponent<Marker>(); });
        // The tests reach this scene by name only, so its index of -1 never serves as a lookup
        // key.
        SceneManager::RegisterScene(-1, "End Scene", [](Scene&) { GameObject::Create("end-thing"); });
    }
    void TearDown() override {
        Runtime::ResetForTests();
        SceneManager::ClearRegistry();
    }
};

}  // namespace

TEST_F(SceneTest, SingleLoadKeepsPersistentObjects) {
    SceneManager::LoadScene(0);
    GameObject* kept = GameObject::Create("kept");
    GameObject::DontDestroyOnLoad(kept);
    // The references are taken before the load because a raw pointer to a destroyed object could
    // not be tested afterwards; a Ref turns false instead.
    Ref<GameObject> keptRef(kept), loadingThing(GameObject::Find("loading-thing"));
    std::vector<std::string> unloaded;
    SceneManager::sceneUnloaded().Subscribe([&](Scene* s) { unloaded.push_back(s->name()); });
    SceneManager::LoadScene("Menu");
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(loadingThing);
    // Comparing the whole list also rules out a second unload event, for instance one caused by
    // the persistent object.
    EXPECT_EQ(unloaded, std::vector<std::string>{"Loading"});
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
    EXPECT_NE(GameObject::Find("kept"), nullptr);
    // A count of one shows that the Menu callback ran exactly once.
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 1u);
}

TEST_F(SceneTest, LoadDuringAFrameWaitsForItsEnd) {
    struct Loader : Behaviour {
        ENGINE_COMPONENT(Loader)
    public:
        bool sawMenuInFrame = true;
        void Update() override {
            SceneManager::LoadScene(1);
            sawMenuInFrame = GameObject::Find("menu-thing") != nullptr;
        }
    };
    SceneManager::LoadScene(0);
    auto* l = GameObject::Create("l")->AddComponent<Loader>();
    // The loader is destroyed by the load it asks for, so its fate is read through a Ref and not
    // through l.
    Ref<Loader> ref(l);
    // One step is enough: Update asks for the scene and the swap is done before Step returns.
    Runtime::Step(1.0 / 30);
    EXPECT_FALSE(ref) << "the single load replaced the scene that held the loader";
    EXPECT_NE(GameObject::Find("menu-thing"), nullptr);
}

TEST_F(SceneTest, AsyncAdditiveLoadReportsProgressAndCompletesLater) {
    SceneManager::LoadScene(0);
    auto op = SceneManager::LoadSceneAsync("End Scene", LoadSceneMode::Additive);
    ASSERT_TRUE(op);
    int completions = 0;
    op->completed.Subscribe([&] { ++completions; });
    std::vector<float> progress;
    // The limit of five frames keeps a load that never finishes from hanging the test. Progress is
    // read after the step, so the last entry belongs to the completing frame.
    for (int i = 0; i < 5 && !op->isDone(); ++i) {
        Runtime::Step(1.0 / 30);
        progress.push_back(op->progress());
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_GT(progress.size(), 1u) << "never completes in the frame it was asked in";
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Loading") << "an additive load does not take over";
    EXPECT_NE(GameObject::Find("loading-thing"), nullptr);
    EXPECT_NE(GameObject::Find("end-thing"), nullptr);

    auto unload = SceneManager::UnloadSceneAsync("End Scene");
    ASSERT_TRUE(unload);
    while (!unload->isDone()) Runtime::Step(1.0 / 30);
    EXPECT_EQ(GameObject::Find("end-thing"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(SceneTest, ActivationCanBeHeldBack) {
    SceneManager::LoadScene(0);
    auto op = SceneManager::LoadSceneAsync(1);
    // This must be set before the first step, or the load could activate the scene on its own.
    op->allowSceneActivation = false;
    for (int i = 0; i < 10; ++i) Runtime::Step(1.0 / 30);
    EXPECT_FALSE(op->isDone());
    // Loading is finished but activation is not, so progress rests at 0.9 however many frames
    // pass.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    std::vector<std::string> changes;
    // Subscribing after the first load keeps Loading out of the list; next may be null, hence the
    // dash.
    SceneManager::activeSceneChanged().Subscribe([&](Scene*, Scene* next) { changes.push_back(next ? next->name() : "-"); });
    op->allowSceneActivation = true;
    Runtime::Step(1.0 / 30);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(changes, std::vector<std::string>{"Menu"});
}

TEST_F(SceneTest, FindByNamePathAndTag) {
    SceneManager::LoadScene(0);
    GameObject* root = GameObject::Create("Canvas");
    GameObject* button = GameObject::Create("Play");
    button->SetParent(root);
    button->SetTag("Finish");
    EXPECT_EQ(GameObject::Find("Canvas/Play"), button);
    // A bare name also finds a nested object; the slash form above walks from parent to child.
    EXPECT_EQ(GameObject::Find("Play"), button);
    EXPECT_EQ(GameObject::FindWithTag("Finish"), button);
    button->SetActive(false);
    EXPECT_EQ(GameObject::Find("Canvas/Play"), nullptr) << "inactive objects are not found";
    EXPECT_EQ(GameObject::FindWithTag("Finish"), nullptr);
}

TEST_F(SceneTest, UnknownSceneIsAnErrorNotACrash) {
    SceneManager::LoadScene(0);
    // Emptying the log first makes the count of two cover just the failed load by name and the
    // failed asynchronous load by index.
    Log::ClearErrors();
    SceneManager::LoadScene("Nowhere");
    EXPECT_EQ(SceneManager::LoadSceneAsync(42), nullptr);
    EXPECT_EQ(Log::Errors().size(), 2u);
    // The errors were expected, so they are not left behind in the static log.
    Log::ClearErrors();
}
