// The one Bullet world of the process. Made on first use; freed when the runtime shuts down.
// Components register while active in the hierarchy; structure changes are resolved lazily by Sync,
// which runs before every step and every query.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics.h"

namespace Engine::detail {

// Broadphase groups. Static geometry never pairs with static geometry or kinematic bodies,
// triggers on bodies pair with everything.
inline constexpr int kGroupDynamic = 1;
inline constexpr int kGroupStatic = 2;
inline constexpr int kGroupKinematic = 4;
inline constexpr int kGroupStaticTrigger = 16;
inline constexpr int kGroupRider = 64;

// Surface contacts count from this separation on, as colliders touch within a small skin.
inline constexpr float kContactOffset = 0.01f;
// Infinite query distances are cut here to keep Bullet's sweep bounds finite.
inline constexpr float kMaxQueryDistance = 1.0e5f;

class LayerFilter;

class PhysicsWorld {
public:
    static PhysicsWorld& Get();
    static PhysicsWorld* Instance();
    static void DestroyInstance();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    void Step(float dt);
    // Resolves structure changes and pushes poses moved by code into Bullet. Queries pass their layer mask:
    // colliders they cannot see are left for the next step's full sync.
    void Sync(unsigned layerMask = ~0u);

    void Register(Rigidbody* body);
    void Unregister(Rigidbody* body);
    void Register(Collider* collider);
    void Unregister(Collider* collider);
    void MarkDirty(Rigidbody* body);
    void MarkDirty(Collider* collider);
    void UpdateAabb(btCollisionObject* object) { world_->updateSingleAabb(object); }

    Vector3 gravity() const;
    void SetGravity(Vector3 gravity);
    PhysicsStats Stats() const;
    const std::vector<Collider*>& colliders() const { return colliders_; }
    // Never reset, so it also tells one world from the next.
    static uint64_t Version() { return version_; }
    btDiscreteDynamicsWorld& dynamics() { return *world_; }

    // Shared by the filter, the contact tracker and the queries.
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
    static Collider* ColliderOf(const btCollisionObjectWrapper* wrapper);
    static Rigidbody* BodyOf(const Collider* collider) { return collider->rigidbody_; }
    static Rigidbody* OwnerBody(const btCollisionObject* object);
    static bool MayCollide(const btCollisionObject* a, const btCollisionObject* b);
    static Vector3 PreStepVelocity(const Rigidbody* body) { return body ? body->preStepVelocity_ : Vector3{}; }
    // Queries: a cheap test per Bullet object, then the exact test per collider.
    static bool QueryMayHit(const btCollisionObject* object, int layerMask, bool triggers);
    static bool QueryAccepts(const Collider* collider, int layerMask, bool triggers);

private:
    PhysicsWorld();
    void ResolveCollider(Collider* collider);
    void RebuildShape(Collider* collider, Vector3 scale);
    void RemoveFromCompound(Collider* collider);
    void ReleaseChildShape(Collider* collider);
    void ClampFastCompound(Rigidbody* body);
    void CreateOwnObject(Collider* collider);
    void DestroyOwnObject(Collider* collider);
    void RebuildBody(Rigidbody* body);
    void SyncBodyPose(Rigidbody* body, bool refreshProxy);
    void SyncColliderPose(Collider* collider, bool refreshProxy);
    void WriteBack();
    static Rigidbody* FindBody(const Collider* collider);
    template <class T>
    static void SwapRemove(std::vector<T*>& list, T* item);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<LayerFilter> filter_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> colliders_;
    static inline uint64_t version_ = 0;
    std::vector<Ref<Rigidbody>> dirtyBodies_;
    std::vector<Ref<Collider>> dirtyColliders_;
    ContactTracker contacts_;
    unsigned matrixVersion_ = 0;
    int steps_ = 0;
    int ownObjects_ = 0;
};

}  // namespace Engine::detail
