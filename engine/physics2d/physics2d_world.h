// The one Box2D world of the process, made on first use and freed when the runtime shuts down. Structure
// and poses moved by code are resolved by Sync before every step; contacts are compared step to step.
#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics2d/physics2d.h"

class b2World;

namespace Engine::detail {

class Physics2DWorld {
public:
    static Physics2DWorld& Get();
    static Physics2DWorld* Instance();
    static void DestroyInstance();
    Physics2DWorld(const Physics2DWorld&) = delete;
    Physics2DWorld& operator=(const Physics2DWorld&) = delete;
    ~Physics2DWorld();

    void Step(float dt);
    void Sync();

    void Register(Rigidbody2D* body);
    void Unregister(Rigidbody2D* body);
    void Register(Collider2D* collider);
    void Unregister(Collider2D* collider);

    Vector2 gravity() const;
    void SetGravity(Vector2 gravity);
    Physics2DStats Stats() const;

private:
    struct Pair {
        Ref<Collider2D> a, b;  // a has the lower instance id
        bool trigger = false;
        Vector2 relativeVelocity;  // a's minus b's
    };
    using Key = std::pair<int, int>;

    Physics2DWorld();
    void BuildFixture(Collider2D* collider);
    void ReleaseFixture(Collider2D* collider);
    void SyncBody(Rigidbody2D* body);
    void SyncOwnBody(Collider2D* collider);
    void WriteBack();
    std::map<Key, Pair> TouchingPairs() const;
    void AddPair(std::map<Key, Pair>& pairs, Collider2D* a, Collider2D* b) const;
    void DeliverContacts();
    static void Deliver(const Pair& pair, bool enter, bool sideA);
    static Rigidbody2D* FindBody(const Collider2D* collider);
    template <class T>
    static void SwapRemove(std::vector<T*>& list, T* item);

    std::unique_ptr<b2World> world_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::map<Key, Pair> touching_;
    int steps_ = 0;
};

}  // namespace Engine::detail
