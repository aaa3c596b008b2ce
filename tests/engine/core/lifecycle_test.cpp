/*
 * Checks the order in which lifecycle methods are called, and what destruction, scene loading and
 * exceptions do to objects and handles. Behaviours append text to one shared log as they are
 * called; a test builds objects, advances frames and compares the log with the expected calls.
 * CallSequences runs a table of small scenarios this way, setting the scene up anew for each.
 * Several later tests define a local behaviour in order to act from inside a callback. Where only
 * later calls matter, the log is cleared first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "core_test_support.h"
#include "engine/core/log.h"
#include "engine/core/game_object.h"

using namespace Engine;

namespace {

// Shared by the recording behaviours and the scenarios, which also add their own markers such as
// "--" to show where a phase ends.
std::vector<std::string> calls;

class Recorder : public Behaviour {
    ENGINE_COMPONENT(Recorder)
public:
    // The default id is what the scenario tables expect as the "r." prefix; a test with its own id
    // can tell its recorder apart.
    explicit Recorder(std::string id_ = "r") : id(std::move(id_)) {}
    std::string id;
    void Awake() override { calls.push_back(id + ".Awake"); }
    void OnEnable() override { calls.push_back(id + ".OnEnable"); }
    void Start() override { calls.push_back(id + ".Start"); }
    void FixedUpdate() override { calls.push_back(id + ".FixedUpdate"); }
    void Update() override { calls.push_back(id + ".Update"); }
    void LateUpdate() override { calls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(id + ".OnDestroy"); }
};

using Calls = std::vector<std::string>;

class LifecycleTest : public EngineTest::SceneFixture {
public:
    void SetUp() override {
        SceneFixture::SetUp();
        // Cleared after the base set-up, so anything logged while the scene is being prepared is
        // dropped as well.
        calls.clear();
    }
};

struct Scenario {
    const char* name;
    // A plain function pointer, so scenario lambdas cannot capture. They receive the fixture as an
    // argument to reach Frames.
    void (*run)(LifecycleTest&);
    Calls expected;
};

}  // namespace

TEST_F(LifecycleTest, CallSequences) {
    // Each scenario starts from an empty scene; 1/50 s frames give exactly one fixed step each.
    const std::vector<Scenario> scenarios = {
        {"first frame",
         [](LifecycleTest& t) {
             GameObject::Create("a")->AddComponent<Recorder>();
             t.Frames(1, 0.02);
         },
         {"r.Awake", "r.OnEnable", "r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}},
        {"frame with no fixed step (time scale 0)",
         [](LifecycleTest& t) {
             GameObject::Create("a")->AddComponent<Recorder>();
             // With the scale at 0 no game time builds up, so no fixed step falls due, yet Update
             // and LateUpdate still run.
             Time::SetTimeScale(0);
             t.Frames(1, 0.02);
         },
         {"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}},
        {"disable and enable the behaviour",
         [](LifecycleTest&) {
             auto* r = GameObject::Create("a")->AddComponent<Recorder>();
             // No frame is advanced here, so the expected list shows that OnDisable and OnEnable
             // run inside these calls and that Start does not.
             r->SetEnabled(false);
             r->SetEnabled(true);
         },
         {"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnEnable"}},
        {"deactivating a parent disables the child",
         [](LifecycleTest&) {
             auto* parent = GameObject::Create("p");
             auto* child = GameObject::Create("c");
             child->SetParent(parent);
             child->AddComponent<Recorder>();
             // The recorder's own enabled flag is not touched; the parent's state alone must reach
             // it, in both directions.
             parent->SetActive(false);
             parent->SetActive(true);
         },
         {"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnEnable"}},
        {"an inactive object wakes on its first activation",
         [](LifecycleTest& t) {
             auto* go = GameObject::Create("a");
             // Deactivated before the component is added, so AddComponent finds an inactive object
             // and must not wake it. The expected list starts with "--" because the whole first
             // frame stays silent.
             go->SetActive(false);
             go->AddComponent<Recorder>();
             t.Frames(1, 0.02);
             calls.push_back("--");
             go->SetActive(true);
             t.Frames(1, 0.02);
         },
         {"--", "r.Awake", "r.OnEnable", "r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}},
        {"disabled before the first frame: no Start until enabled",
         [](LifecycleTest& t) {
             auto* r = GameObject::Create("a")->AddComponent<Recorder>();
             // Awake and OnEnable have already run inside AddComponent; only Start is still owed,
             // and it waits through the disabled frame.
             r->SetEnabled(false);
             t.Frames(1, 0.02);
             calls.push_back("--");
             r->SetEnabled(true);
             t.Frames(1, 0.02);
         },
         {"r.Awake", "r.OnEnable", "r.OnDisable", "--", "r.OnEnable", "r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}},
        {"destroy runs at the end of the frame",
         [](LifecycleTest& t) {
             auto* go = GameObject::Create("a");
             go->AddComponent<Recorder>();
             t.Frames(1, 0.02);
             // Drops the start-up calls so that only the destruction is compared.
             calls.clear();
             Object::Destroy(go);  // between frames nothing else runs, so it goes at once
             calls.push_back("asked");
             t.Frames(1, 0.02);
         },
         {"r.OnDisable", "r.OnDestroy", "asked"}},
        {"destroying a component alone",
         [](LifecycleTest& t) {
             auto* go = GameObject::Create("a");
             auto* r = go->AddComponent<Recorder>();
             t.Frames(1, 0.02);
             calls.clear();
             // Destroys the component, not its object: the lookup below must find nothing while
             // the object stays alive.
             Object::Destroy(r);
             t.Frames(1, 0.02);
             calls.push_back(go->GetComponent<Recorder>() ? "still there" : "gone");
             calls.push_back(go->IsAlive() ? "object alive" : "object gone");
         },
         {"r.OnDisable", "r.OnDestroy", "gone", "object alive"}},
    };
    for (const auto& s : scenarios) {
        // The test framework's own SetUp and TearDown surround this loop, so the fixture goes
        // through two set-ups in a row at the start and two tear-downs at the end.
        SetUp();
        s.run(*this);
        // Compared before TearDown, so calls made while the scene is taken down cannot enter the
        // result.
        EXPECT_EQ(calls, s.expected) << s.name;
        TearDown();
    }
}

TEST_F(LifecycleTest, BehavioursCreatedInUpdateStartNextFrame) {
    struct Spawner : Behaviour {
        ENGINE_COMPONENT(Spawner)
    public:
        bool done = false;
        void Update() override {
            // Spawns once only; otherwise the second frame would add another recorder's Awake and
            // OnEnable to the log.
            if (done) return;
            done = true;
            GameObject::Create("spawned")->AddComponent<Recorder>("s");
        }
    };
    GameObject::Create("a")->AddComponent<Spawner>();
    Frames(1, 0.02);
    // Creation inside Update wakes the recorder at once, but even the LateUpdate of that same
    // frame is withheld until Start has run in the next one.
    EXPECT_EQ(calls, (Calls{"s.Awake", "s.OnEnable"}));
    calls.clear();
    Frames(1, 0.02);
    EXPECT_EQ(calls, (Calls{"s.Start", "s.FixedUpdate", "s.Update", "s.LateUpdate"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    auto* go = GameObject::Create("a");
    Ref<GameObject> handle(go);
    Object::Destroy(go, 0.5f);
    Frames(14);  // 0.467 s
    EXPECT_TRUE(handle);
    // Going by 0.467 s for 14 frames, a frame lasts 1/30 s, so the fifteenth reaches the 0.5 s
    // delay.
    Frames(1);
    EXPECT_FALSE(handle);
}

TEST_F(LifecycleTest, WeakHandlesReadEmptyAfterDestruction) {
    // Destroy asked inside a frame: the handles hold until the frame ends.
    struct Killer : Behaviour {
        ENGINE_COMPONENT(Killer)
    public:
        Ref<GameObject> victim;
        bool stillThereAfterAsking = false;
        void Update() override {
            // The handle reads empty once the victim is gone, so later updates do not ask again.
            if (!victim) return;
            Object::Destroy(victim.Get());
            // Read straight after asking, while the frame is still running; it must be true
            // because destruction waits for the end of the frame.
            stillThereAfterAsking = static_cast<bool>(victim);
        }
    };
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    Ref<GameObject> goRef(go);
    Ref<Recorder> rRef(r);
    Ref<Transform> tRef(go->transform());
    auto* killer = GameObject::Create("k")->AddComponent<Killer>();
    killer->victim = go;
    Frames(1);
    EXPECT_TRUE(killer->stillThereAfterAsking);
    // Destroying the object must empty handles to its component and transform too, and the copy of
    // the handle held by the killer.
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(rRef);
    EXPECT_FALSE(tRef);
    EXPECT_FALSE(killer->victim);
}

TEST_F(LifecycleTest, SceneObjectsWakeTogetherAfterTheBuilder) {
    // A builder sets fields after AddComponent; Awake must see them.
    struct Configured : Behaviour {
        ENGINE_COMPONENT(Configured)
    public:
        int value = 0;
        // Starts at -1 so the failures differ: -1 means Awake did not run, 0 means it ran before
        // the builder set the field.
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    SceneManager::RegisterScene(1, "Built", [](Scene&) {
        auto* c = GameObject::Create("c")->AddComponent<Configured>();
        // Outside a scene builder AddComponent wakes a component at once, which would be too early
        // here; waking has to wait until the builder returns.
        c->value = 7;
    });
    SceneManager::LoadScene(1);
    auto* c = FindObjectOfType<Configured>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->seenInAwake, 7);
}

TEST_F(LifecycleTest, ExceptionsInCallbacksAreLoggedAndTheFrameGoesOn) {
    struct Thrower : Behaviour {
        ENGINE_COMPONENT(Thrower)
    public:
        void Update() override { throw std::runtime_error("boom"); }
    };
    // The error list is static, so old entries would upset both the count and the index used
    // below.
    Log::ClearErrors();
    GameObject::Create("t")->AddComponent<Thrower>();
    GameObject::Create("r")->AddComponent<Recorder>();
    Frames(1, 0.02);
    ASSERT_EQ(Log::Errors().size(), 1u);
    // The entry is made of the behaviour's type name, the callback and the exception's text.
    EXPECT_EQ(Log::Errors()[0], "Thrower.Update: boom");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "r.Update"), calls.end());
    Log::ClearErrors();
}

TEST_F(LifecycleTest, ObjectDestroyingItselfInAwakeOutsideAFrame) {
    struct SelfDestruct : Behaviour {
        ENGINE_COMPONENT(SelfDestruct)
    public:
        // No frame is running, so the destruction takes effect at once, while AddComponent is
        // still on the call stack.
        void Awake() override { Object::Destroy(gameObject()); }
    };
    GameObject* go = GameObject::Create("doomed");
    Ref<GameObject> ref(go);
    go->AddComponent<SelfDestruct>();  // must not touch the object after Awake freed it
    EXPECT_FALSE(ref);
}

// A behaviour found to keep one per-frame call empty is skipped for that call only, and a derived one
// that fills it in is called.
class LateOnly : public Behaviour {
    ENGINE_COMPONENT(LateOnly)
public:
    void LateUpdate() override { calls.push_back("late"); }
};
// Inherits LateUpdate and adds FixedUpdate. A skip noted for LateOnly must not carry over to this
// class, or "fixed" would be lost.
class LateAndFixed : public LateOnly {
    ENGINE_COMPONENT(LateAndFixed)
public:
    void FixedUpdate() override { calls.push_back("fixed"); }
};

TEST_F(LifecycleTest, EmptyPerFrameCallsAreSkippedOneByOne) {
    GameObject::Create("a")->AddComponent<LateOnly>();
    // LateOnly runs alone first, so its empty calls have been met before the derived class
    // appears.
    Frames(3, 0.02);
    EXPECT_EQ(calls, (Calls{"late", "late", "late"}));
    calls.clear();
    GameObject::Create("b")->AddComponent<LateAndFixed>();
    Frames(1);  // b starts
    calls.clear();
    Frames(1, 0.02);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "fixed"), 1);
    // Each of the two objects logs "late" once. Counting avoids depending on the order between
    // them.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "late"), 2);
}
