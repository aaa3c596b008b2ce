// Shared by the physics tests: a fresh runtime with one empty scene, helpers that build bodies,
// and a behaviour that records the contact callbacks it receives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/physics.h"

namespace Engine::PhysicsTest {

// Appends one entry for each contact or trigger callback in order of arrival, and the query
// methods scan that list. An entry keeps the other object's name rather than a pointer, so it
// stays readable after that object is destroyed.
class ContactRecorder final : public Behaviour {
    ENGINE_COMPONENT(ContactRecorder)
public:
    struct Entry {
        std::string what;   // "enter", "stay", "exit", "trigger enter", ...
        std::string other;  // the other side's object, "-" once it is gone
        Vector3 impulse;
        Vector3 relativeVelocity;
        Vector3 firstNormal;
        int contacts = 0;
    };

    void OnCollisionEnter(const Collision& c) override { Record("enter", c); }
    void OnCollisionStay(const Collision& c) override { Record("stay", c); }
    void OnCollisionExit(const Collision& c) override { Record("exit", c); }
    void OnTriggerEnter(Collider* other) override { RecordTrigger("trigger enter", other); }
    void OnTriggerStay(Collider* other) override { RecordTrigger("trigger stay", other); }
    void OnTriggerExit(Collider* other) override { RecordTrigger("trigger exit", other); }

    // Kinds in order with repeats of the same kind collapsed: enter, stay, stay, exit -> "enter stay exit".
    std::string Sequence() const {
        std::string out;
        std::string last;
        for (const Entry& e : entries) {
            // The name is part of the compared item, so touching Ground gives "enter:Ground
            // stay:Ground", and stays that alternate between two objects do not collapse.
            std::string item = e.what + ":" + e.other;
            if (item == last) continue;
            if (!out.empty()) out += ' ';
            out += item;
            last = item;
        }
        return out;
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (const Entry& e : entries) n += e.what == what;
        return n;
    }
    // Returns null when the kind was never recorded. The pointer goes into the entries vector, so
    // a later callback may invalidate it; look it up again after stepping.
    const Entry* First(const std::string& what) const {
        for (const Entry& e : entries)
            if (e.what == what) return &e;
        return nullptr;
    }

    std::vector<Entry> entries;

private:
    void Record(const char* what, const Collision& c) {
        Entry e{what, c.gameObject ? c.gameObject->name() : "-", c.impulse, c.relativeVelocity, {}, static_cast<int>(c.contacts.size())};
        // front() on an empty vector is undefined, so a collision without contact points leaves
        // the normal at its default.
        if (!c.contacts.empty()) e.firstNormal = c.contacts.front().normal;
        entries.push_back(e);
    }
    void RecordTrigger(const char* what, Collider* other) {
        entries.push_back({what, other ? other->gameObject()->name() : "-", {}, {}, {}, 0});
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    // The runtime and the layer matrix are reset before the scene loads, and again in TearDown, so
    // that objects or ignored layer pairs from one test do not reach the next.
    void SetUp() override {
        Runtime::ResetForTests();
        Physics::ResetLayerMatrix();
        SceneManager::RegisterScene(0, "Physics", [](Scene&) {});
        SceneManager::LoadScene(0);
    }
    void TearDown() override {
        Runtime::ResetForTests();
        SceneManager::ClearRegistry();
        Physics::ResetLayerMatrix();
    }

    // Each frame holds exactly one fixed step.
    static void Step(int frames = 1) {
        // At 0.02 s a frame, Step(50) simulates one second.
        for (int i = 0; i < frames; ++i) Runtime::Step(1.0 / 50);
    }

    // No Rigidbody is added, so the box is static geometry. Position is the centre and size the
    // full extent: height 1 at y -0.5 puts the top at 0.
    static GameObject* StaticBox(const std::string& name, Vector3 position, Vector3 size, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(position);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }

    // Adds the body last, when layer, pose and collider are already set; the owning object is
    // reachable through gameObject().
    static Rigidbody* DynamicBox(const std::string& name, Vector3 position, Vector3 size = Vector3::one(), int layer = 0) {
        GameObject* go = StaticBox(name, position, size, layer);
        return go->AddComponent<Rigidbody>();
    }

    static Rigidbody* DynamicSphere(const std::string& name, Vector3 position, float radius, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(position);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        return go->AddComponent<Rigidbody>();
    }
};

}  // namespace Engine::PhysicsTest
