/*
 * Mirrors the engine's rigidbodies and colliders in a Bullet world and carries poses both ways.
 * Registering and changing components only queues them; Sync then settles which body each collider
 * belongs to, rebuilds shapes and bodies, and pushes moved transforms, in that order. Step syncs,
 * simulates, writes dynamic bodies back to their transforms, and delivers contacts last. A solid
 * convex collider under a body becomes part of that body's compound, while others get a collision
 * object of their own. Bullet holds raw pointers throughout, so objects must leave the world
 * before their memory goes.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <limits>

#include "engine/core/assert.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collision_filter.h"
#include "engine/physics/layer_matrix.h"

namespace Engine::detail {
namespace {

// Deliberately not a static owner: objects freed by static destructors at exit must still find a live world.
PhysicsWorld* instance = nullptr;

// Kept in the user index of each collision object. It tells whether the user pointer leads to a
// Rigidbody or a Collider, and must be checked before casting down.
enum ObjectKind : int { kKindBody = 1, kKindCollider = 2 };

constexpr float kFriction = 0.6f;
// A busy race touches a handful of pairs at once; past the pool Bullet takes from the heap, so a pile-up
// only costs allocations, while Bullet's own 4,096 of each hold 4 MB.
constexpr int kContactPoolSize = 128;
// Every group bit is set, so XOR with some groups below removes exactly those groups from a mask.
constexpr int kAll = btBroadphaseProxy::AllFilter;

// Surfaces combine by average, the rule the game's tuning was made with.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) { return (a->getFriction() + b->getFriction()) * 0.5f; }
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

bool InMask(unsigned mask, int layer) { return (mask >> (layer & 31)) & 1u; }

const GameObject* RootOf(const GameObject* go) {
    while (go->parent()) go = go->parent();
    return go;
}

// The pointer was stored as a Component*, so it must be read back as one; casting the void pointer
// straight to a derived type could give a wrong address.
Component* OwnerOf(const btCollisionObject* object) { return static_cast<Component*>(object->getUserPointer()); }

// The sweep of a fast compound body: skips itself, triggers, ignored pairs and contacts it moves away from.
class CcdSweep final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    // Copies the body's own group and mask so the base class filter treats the sweep like the
    // body. The body must be in the world, or it has no broadphase handle to read.
    CcdSweep(const btRigidBody* self, const btVector3& from, const btVector3& to) : ClosestConvexResultCallback(from, to), self_(self) {
        m_collisionFilterGroup = self->getBroadphaseHandle()->m_collisionFilterGroup;
        m_collisionFilterMask = self->getBroadphaseHandle()->m_collisionFilterMask;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (other == self_ || !other->hasContactResponse() || !ClosestConvexResultCallback::needsCollision(proxy)) return false;
        return PhysicsWorld::MayCollide(self_, other);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 normal =
            normalInWorldSpace ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Keeps only surfaces that face the motion. Moving by (0, 0, 5), a wall with normal (0, 0,
        // -1) gives -5 and counts; the floor with normal (0, 1, 0) gives 0 and is skipped, so a
        // body sliding over ground is not held back by it.
        if (normal.dot(m_convexToWorld - m_convexFromWorld) >= 0) return 1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }

private:
    const btRigidBody* self_;
};

// Forces the next sync to place the object and refresh its pairs.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

}  // namespace

// Removes in constant time by moving the last item into the gap. Taking A out of [A, B, C] leaves
// [C, B], with C's index now 0. The list order is therefore not stable.
template <class T>
void PhysicsWorld::SwapRemove(std::vector<T*>& list, T* item) {
    int index = item->worldIndex_;
    ENGINE_ASSERT(index >= 0 && index < static_cast<int>(list.size()) && list[static_cast<size_t>(index)] == item, "PhysicsWorld: the object is not where its world index says; it was removed twice or never added");
    list[static_cast<size_t>(index)] = list.back();
    list[static_cast<size_t>(index)]->worldIndex_ = index;
    list.pop_back();
    // Must come last: when the item is itself the last one, the lines above have just written its
    // old index back.
    item->worldIndex_ = -1;
}

// Creates the world on first use. The shutdown hook is added once per process, but the physics
// hook is set for each new world because DestroyInstance clears it.
PhysicsWorld& PhysicsWorld::Get() {
    if (!instance) {
        instance = new PhysicsWorld();
        static bool shutdownHooked = false;
        if (!shutdownHooked) {
            shutdownHooked = true;
            Runtime::AddShutdownHook([] { DestroyInstance(); });
        }
        Runtime::SetPhysicsHook(Runtime::PhysicsSlot::World3D, [](float dt) {
            if (instance) instance->Step(dt);
        });
    }
    return *instance;
}

// Unlike Get, never creates a world, so the result may be null.
PhysicsWorld* PhysicsWorld::Instance() { return instance; }

void PhysicsWorld::DestroyInstance() {
    if (!instance) return;
    PhysicsWorld* world = instance;
    // Cleared before the delete, so Instance() already gives null while the destructor unregisters
    // what is left.
    instance = nullptr;
    delete world;
    Runtime::SetPhysicsHook(Runtime::PhysicsSlot::World3D, nullptr);
}

// Builds the parts in the order they depend on each other: the dispatcher needs the configuration,
// and the world needs all the parts before it.
PhysicsWorld::PhysicsWorld() {
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = kContactPoolSize;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = kContactPoolSize;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    dispatcher_->setNearCallback(&FilteringNearCallback);
    auto broadphase = std::make_unique<btDbvtBroadphase>();
    // New pairs found once a step, tree against tree, instead of a tree query for every body as it moves.
    broadphase->m_deferedcollide = true;
    broadphase_ = std::move(broadphase);
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    filter_ = std::make_unique<LayerFilter>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setGravity(btVector3(0, -9.81f, 0));
    // Sleeping and static objects keep their bounds; whatever code moves is refreshed when it is synced.
    world_->setForceUpdateAllAabbs(false);
    // Every penetration is pushed out by split impulses, so a contact's impulse is the velocity change alone.
    world_->getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
    // These two callbacks are Bullet globals, so they apply to every Bullet world in the process.
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    // Starting from the current version keeps the first sync from refreshing pairs without cause.
    matrixVersion_ = LayerMatrix::version();
}

// Colliders go first, while the bodies whose compounds hold their shapes still exist. Each
// Unregister shrinks its list, which ends the loops.
PhysicsWorld::~PhysicsWorld() {
    // Objects that outlived their scenes let go of Bullet before it goes.
    while (!colliders_.empty()) Unregister(colliders_.back());
    while (!bodies_.empty()) Unregister(bodies_.back());
}

Vector3 PhysicsWorld::gravity() const { return FromBt(world_->getGravity()); }

void PhysicsWorld::SetGravity(Vector3 g) {
    world_->setGravity(ToBt(g));
    for (Rigidbody* rb : bodies_) rb->body_->activate(true);
}

PhysicsStats PhysicsWorld::Stats() const {
    PhysicsStats s;
    s.bodies = static_cast<int>(bodies_.size());
    // Counts all colliders with their own collision object, including triggers and concave meshes
    // that ride on a body.
    s.staticColliders = ownObjects_;
    s.contacts = contacts_.touchingPairs();
    s.steps = steps_;
    return s;
}

// Registration --------------------------------------------------------------------------------------------

void PhysicsWorld::Register(Rigidbody* rb) {
    if (rb->registered_) return;
    rb->registered_ = true;
    rb->worldIndex_ = static_cast<int>(bodies_.size());
    bodies_.push_back(rb);
    rb->compound_ = std::make_unique<btCompoundShape>(false);
    // The starting inertia is that of a solid unit cube, mass * (1 + 1) / 12 on each axis, so a
    // mass of 12 gives 2.
    btRigidBody::btRigidBodyConstructionInfo info(rb->mass_, nullptr, rb->compound_.get(), btVector3(1, 1, 1) * (rb->mass_ / 6.0f));
    info.m_friction = kFriction;
    info.m_restitution = 0;
    rb->body_ = std::make_unique<btRigidBody>(info);
    rb->body_->setUserPointer(static_cast<Component*>(rb));
    rb->body_->setUserIndex(kKindBody);
    // Placed now so pose reads before the first sync are right; the shape follows at the sync.
    rb->bodyOffset_ = rb->centerOfMassSet_ ? rb->centerOfMass_ : Vector3{};
    Transform* t = rb->transform();
    rb->WriteBodyPose(t->position(), t->rotation(), true);
    rb->lastPosition_ = Vector3{kNaN, kNaN, kNaN};
    rb->preStepVelocity_ = {};
    // The body is not in the Bullet world yet; RebuildBody adds it at the next sync.
    MarkDirty(rb);
    // Colliders below (static until now, or riding a parent body) move over to this body.
    for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>(true))
        if (c->registered_) MarkDirty(c);
}

// Colliders lose their link to this body and are queued, so the next sync attaches them to a body
// further up or makes them static.
void PhysicsWorld::Unregister(Rigidbody* rb) {
    if (!rb->registered_) return;
    for (Collider* c : rb->children_) {
        // Cleared by hand because the compound is about to be freed; otherwise ResolveCollider
        // would try to remove the shape from it.
        c->inCompound_ = false;
        c->rigidbody_ = nullptr;
        MarkDirty(c);
    }
    for (Collider* c : rb->riders_) {
        c->rigidbody_ = nullptr;
        MarkDirty(c);
    }
    rb->children_.clear();
    rb->riders_.clear();
    if (rb->body_->isInWorld()) world_->removeRigidBody(rb->body_.get());
    // The body points at the compound, so it is freed first.
    rb->body_.reset();
    rb->compound_.reset();
    SwapRemove(bodies_, rb);
    rb->registered_ = false;
    // A queue entry may remain. Sync skips it because the flags no longer match, and a second
    // registration can safely queue the body again.
    rb->dirty_ = false;
}

// Only lists and queues the collider. Its shape and its place in the world are made by the next
// sync, so until then Bullet does not know it.
void PhysicsWorld::Register(Collider* c) {
    if (c->registered_) return;
    c->registered_ = true;
    ++version_;
    c->worldIndex_ = static_cast<int>(colliders_.size());
    colliders_.push_back(c);
    MarkDirty(c);
}

void PhysicsWorld::Unregister(Collider* c) {
    if (!c->registered_) return;
    // Leaving the compound needs both the shape and the body link, so it comes before either is
    // cleared. The own object also goes before the shape it points at.
    if (c->inCompound_) RemoveFromCompound(c);
    if (c->rigidbody_) std::erase(c->rigidbody_->riders_, c);
    DestroyOwnObject(c);
    c->shape_.reset();
    c->rigidbody_ = nullptr;
    SwapRemove(colliders_, c);
    ++version_;
    c->registered_ = false;
    c->dirty_ = false;
}

// The flag keeps a body from being queued twice between syncs, however many of its colliders
// change.
void PhysicsWorld::MarkDirty(Rigidbody* rb) {
    if (rb->dirty_) return;
    rb->dirty_ = true;
    dirtyBodies_.emplace_back(rb);
}

void PhysicsWorld::MarkDirty(Collider* c) {
    if (c->dirty_) return;
    c->dirty_ = true;
    dirtyColliders_.emplace_back(c);
}

// Sync ----------------------------------------------------------------------------------------------------

void PhysicsWorld::Sync(unsigned layerMask) {
    bool refreshPairs = matrixVersion_ != LayerMatrix::version();
    matrixVersion_ = LayerMatrix::version();

    // Colliders settle before bodies because resolving one can queue its body, and the body loop
    // further down then rebuilds it in this same sync.
    for (size_t i = 0; i < dirtyColliders_.size(); ++i) {
        Collider* c = dirtyColliders_[i].Get();
        if (c && c->registered_ && c->dirty_) ResolveCollider(c);
    }
    dirtyColliders_.clear();

    // Looks for changes that nobody queued: a new parent, a new root or a new scale.
    for (Collider* c : colliders_) {
        const GameObject* go = c->gameObject();
        if (!InMask(layerMask, go->layer())) continue;
        // One walk up the chain for the root and the changes; the pose sync below reuses them.
        const Transform* root = nullptr;
        const uint64_t chain = c->transform()->ChainChanges(root);
        c->syncChain_ = chain;
        // A new parent or root can bring the collider under a different body, or under none.
        if (go->parent() != c->resolvedParent_ || root->gameObject() != c->resolvedRoot_) ResolveCollider(c);
        // Most colliders (the road, the scenery) have not moved since the last sync: no scale to work out.
        if (!c->shapeDirty_ && chain == c->scaleChain_) continue;
        c->scaleChain_ = chain;
        // The chain also changes on a plain move. The scale is compared so that only a real change
        // of size, or a shape marked dirty, pays for a new shape.
        Vector3 scale = c->transform()->lossyScale();
        if (c->shapeDirty_ || scale != c->shapeScale_) RebuildShape(c, scale);
    }

    // By now child lists and shapes are final, so each queued body is rebuilt once with all its
    // changes.
    for (size_t i = 0; i < dirtyBodies_.size(); ++i) {
        Rigidbody* rb = dirtyBodies_[i].Get();
        if (rb && rb->registered_ && rb->dirty_) RebuildBody(rb);
    }
    dirtyBodies_.clear();

    // Bodies are synced whatever the mask; only colliders with their own objects are filtered by
    // layer.
    for (Rigidbody* rb : bodies_) SyncBodyPose(rb, refreshPairs);
    for (Collider* c : colliders_)
        if (c->object_ && InMask(layerMask, c->gameObject()->layer())) SyncColliderPose(c, refreshPairs);
}

// Starts at the collider's own object and walks up, so the nearest registered body wins. One that
// is not registered is passed over.
Rigidbody* PhysicsWorld::FindBody(const Collider* c) {
    for (GameObject* g = c->gameObject(); g; g = g->parent())
        if (Rigidbody* rb = g->GetComponent<Rigidbody>(); rb && rb->registered_) return rb;
    return nullptr;
}

// Gives the collider one of three roles: part of a body's compound, a rider with its own object
// that follows a body, or a static object. It first undoes the old role, then sets up the new one.
void PhysicsWorld::ResolveCollider(Collider* c) {
    c->dirty_ = false;
    c->resolvedParent_ = c->gameObject()->parent();
    c->resolvedRoot_ = RootOf(c->gameObject());
    Rigidbody* rb = FindBody(c);
    bool concave = c->IsConcave();
    ENGINE_ASSERT(!concave || !rb || rb->isKinematic_, "MeshCollider: a concave mesh cannot shape a dynamic Rigidbody; set it convex or make the body kinematic");
    bool joins = rb && !c->isTrigger_ && !concave;

    // Must run while rigidbody_ still names the old body, since that is where the shape is removed
    // from.
    if (c->inCompound_ && (!joins || c->rigidbody_ != rb)) RemoveFromCompound(c);
    if (c->rigidbody_) std::erase(c->rigidbody_->riders_, c);
    // The object is made anew even if the collider keeps its role, because its flags and groups
    // depend on the trigger setting and on having a body.
    DestroyOwnObject(c);
    c->rigidbody_ = rb;
    if (!c->shape_) RebuildShape(c, c->transform()->lossyScale());

    if (joins) {
        // A collider that stays with the same body is already in the list and must not be added
        // twice.
        if (!c->inCompound_) {
            rb->children_.push_back(c);
            c->inCompound_ = true;
        }
        MarkDirty(rb);
    } else {
        if (rb) rb->riders_.push_back(c);
        CreateOwnObject(c);
    }
}

// Builds the new shape first, then detaches the old one from its compound or object, and only then
// lets the assignment free it.
void PhysicsWorld::RebuildShape(Collider* c, Vector3 scale) {
    std::unique_ptr<btCollisionShape> shape = c->CreateShape(scale);
    // Shapes carry a Collider*, while collision objects carry a Component*. ColliderOf relies on
    // this difference when it casts.
    shape->setUserPointer(c);
    if (c->inCompound_) ReleaseChildShape(c);
    if (c->object_) {
        c->object_->setCollisionShape(shape.get());
        c->lastPosition_ = Vector3{kNaN, kNaN, kNaN};
        // No real chain value is expected to match this, so SyncColliderPose gets past its first
        // check and reaches the NaN position, which makes it refresh the bounds for the new shape.
        c->poseChain_ = ~uint64_t{0};
        c->lastLayer_ = -1;
    }
    c->shape_ = std::move(shape);
    c->shapeScale_ = scale;
    c->shapeDirty_ = false;
}

// ReleaseChildShape comes first, as it still needs the link to the body.
void PhysicsWorld::RemoveFromCompound(Collider* c) {
    ReleaseChildShape(c);
    std::erase(c->rigidbody_->children_, c);
    c->inCompound_ = false;
}

void PhysicsWorld::ReleaseChildShape(Collider* c) {
    Rigidbody* rb = c->rigidbody_;
    btRigidBody* body = rb->body_.get();
    // A collider that joined since the last rebuild may not be in the compound yet; then this
    // finds nothing to remove.
    rb->compound_->removeChildShape(c->shape_.get());
    if (body->getCollisionShape() == c->shape_.get()) {
        // The body used this shape directly; it waits out of the world until it is rebuilt.
        if (body->isInWorld()) world_->removeRigidBody(body);
        // The compound becomes a stand-by shape, so the body never points at the one about to be
        // freed.
        body->setCollisionShape(rb->compound_.get());
    }
    body->activate(true);
    MarkDirty(rb);
}

// Makes the Bullet object for a static collider or a rider. Without a body it is static; with one
// it is kinematic, moved by SyncColliderPose. Triggers of either sort detect contacts but do not
// push.
void PhysicsWorld::CreateOwnObject(Collider* c) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(c->shape_.get());
    object->setUserPointer(static_cast<Component*>(c));
    object->setUserIndex(kKindCollider);
    object->setFriction(kFriction);
    object->setRestitution(0);
    int flags = 0, group = 0, mask = 0;
    if (!c->rigidbody_) {
        flags = btCollisionObject::CF_STATIC_OBJECT;
        if (c->isTrigger_) {
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            group = kGroupStaticTrigger;
            // A static trigger ignores static solids and other static triggers, since neither side
            // moves by itself.
            mask = kAll ^ (kGroupStatic | kGroupStaticTrigger);
        } else {
            group = kGroupStatic;
            mask = kAll ^ (kGroupStatic | kGroupKinematic | kGroupStaticTrigger);
        }
        // Static objects start asleep, so Bullet does not recompute their bounds at each step.
        object->forceActivationState(ISLAND_SLEEPING);
    } else {
        flags = btCollisionObject::CF_KINEMATIC_OBJECT;
        if (c->isTrigger_) {
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            group = kGroupRider;
            // A trigger that rides a body masks out no group, so it can also detect static
            // geometry.
            mask = kAll;
        } else {
            group = kGroupKinematic;
            mask = kAll ^ (kGroupStatic | kGroupKinematic);
        }
        object->forceActivationState(DISABLE_DEACTIVATION);
    }
    object->setCollisionFlags(flags);
    Transform* t = c->transform();
    // Recording the pose used here lets the pose sync that follows see no move and skip a second
    // bounds update.
    c->lastPosition_ = t->position();
    c->lastRotation_ = t->rotation();
    c->lastLayer_ = c->gameObject()->layer();
    // With no centre offset the position is used as it is, which saves a transform; otherwise the
    // offset is taken through the collider's rotation and scale.
    object->setWorldTransform(ToBt(c->center_ == Vector3{} ? c->lastPosition_ : t->TransformPoint(c->center_), c->lastRotation_));
    world_->addCollisionObject(object.get(), group, mask);
    c->object_ = std::move(object);
    ++ownObjects_;
}

void PhysicsWorld::DestroyOwnObject(Collider* c) {
    if (!c->object_) return;
    world_->removeCollisionObject(c->object_.get());
    c->object_.reset();
    --ownObjects_;
}

// Takes the body out of the world, gathers its colliders into the compound, derives the centre of
// mass, applies mass and settings, and adds it again. The groups are passed when adding, so a
// switch between kinematic and dynamic needs this round trip.
void PhysicsWorld::RebuildBody(Rigidbody* rb) {
    rb->dirty_ = false;
    btRigidBody* body = rb->body_.get();
    if (body->isInWorld()) world_->removeRigidBody(body);

    Transform* t = rb->transform();
    Vector3 p = t->position();
    Quaternion q = t->rotation();
    Quaternion inv = q.Inverse();
    struct Placed {
        btCollisionShape* shape;
        Vector3 position;
        Quaternion rotation;
    };
    std::vector<Placed> placed;
    placed.reserve(rb->children_.size());
    Vector3 weighted{};
    float volume = 0;
    for (Collider* c : rb->children_) {
        Transform* ct = c->transform();
        // Brings the collider's centre into the body's frame: a body at (10, 0, 0) without
        // rotation and a collider at (12, 0, 0) give (2, 0, 0). Scale is left out because the
        // shapes already contain it.
        Vector3 local = inv * ((c->center_ == Vector3{} ? ct->position() : ct->TransformPoint(c->center_)) - p);
        btVector3 lo, hi;
        c->shape_->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 e = hi - lo;
        // Weight is the volume of the bounding box, not of the shape itself. The floor keeps a
        // flat shape from weighing nothing.
        float v = std::max(e.x() * e.y() * e.z(), 1e-9f);
        weighted += local * v;
        volume += v;
        placed.push_back({c->shape_.get(), local, (inv * ct->rotation()).Normalized()});
    }
    // A set centre wins; otherwise it is the weighted mean. Volume 2 at x = 0 and volume 1 at x =
    // 3 give x = 1. A body without colliders uses its own origin.
    Vector3 com = rb->centerOfMassSet_ ? rb->centerOfMass_ : (volume > 0 ? weighted / volume : Vector3{});
    rb->bodyOffset_ = com;

    btCompoundShape* compound = rb->compound_.get();
    while (compound->getNumChildShapes() > 0) compound->removeChildShapeByIndex(compound->getNumChildShapes() - 1);
    // Bullet places a body's origin at its centre of mass, so children are shifted by it.
    // WriteBack undoes the shift.
    for (const Placed& child : placed) compound->addChildShape(ToBt(child.position - com, child.rotation), child.shape);
    compound->recalculateLocalAabb();
    // One collider centred on the body is used as it is: cheaper, and Bullet's continuous detection
    // only handles convex body shapes.
    bool direct = placed.size() == 1 && (placed[0].position - com).SqrMagnitude() < 1e-12f && std::abs(placed[0].rotation.w) > 1.0f - 1e-7f;
    // The compound is filled even when the single shape is used directly, since the bounds below
    // are read from it.
    body->setCollisionShape(direct ? placed[0].shape : static_cast<btCollisionShape*>(compound));
    if (placed.empty()) {
        rb->minHalfExtent_ = 0.5f;
    } else {
        btVector3 lo, hi;
        compound->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 half = (hi - lo) * 0.5f;
        // Half the thinnest side of the bounds: 2 by 1 by 4 gives 0.5. The floor keeps it above
        // zero.
        rb->minHalfExtent_ = std::max(1e-3f, half[half.minAxis()]);
    }

    // Read before setMassProps, because a mass of zero makes Bullet set the static flag. Writing
    // the saved flags afterwards removes it again.
    int flags = body->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (rb->isKinematic_) {
        body->setMassProps(0, btVector3(0, 0, 0));
        // A kinematic body must not carry the static flag, or the world puts it to sleep and never moves it.
        body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->updateInertiaTensor();
    } else {
        body->setCollisionFlags(flags);
        rb->ApplyMass();
    }
    rb->ApplyDamping();
    rb->ApplyConstraints();
    rb->ApplyCcd();
    // Uses the new bodyOffset_, so it must follow the centre of mass. Storing the pose below keeps
    // SyncBodyPose from writing it a second time.
    rb->WriteBodyPose(p, q, true);
    rb->lastPosition_ = p;
    rb->lastRotation_ = q;
    rb->lastLayer_ = rb->gameObject()->layer();

    if (rb->isKinematic_)
        world_->addRigidBody(body, kGroupKinematic, kAll ^ (kGroupStatic | kGroupKinematic));
    else
        world_->addRigidBody(body, kGroupDynamic, kAll);
    body->forceActivationState(rb->isKinematic_ ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body->setDeactivationTime(0);
    // Has to come after adding the body, because Bullet may give a body the world's gravity when
    // it is added.
    rb->ApplyGravitySetting();
}

void PhysicsWorld::SyncBodyPose(Rigidbody* rb, bool refreshProxy) {
    Transform* t = rb->transform();
    Vector3 p = t->position();
    Quaternion q = t->rotation();
    // Step results are stored as the last pose too, so a difference here means something other
    // than the simulation moved the transform.
    if (p != rb->lastPosition_ || q != rb->lastRotation_) {
        rb->WriteBodyPose(p, q, true);
        rb->lastPosition_ = p;
        rb->lastRotation_ = q;
    }
    int layer = rb->gameObject()->layer();
    if (refreshProxy || layer != rb->lastLayer_) {
        rb->lastLayer_ = layer;
        // Makes Bullet drop the body's pairs and find them again, so the filter is asked anew with
        // the current layers.
        world_->refreshBroadphaseProxy(rb->body_.get());
    }
}

void PhysicsWorld::SyncColliderPose(Collider* c, bool refreshProxy) {
    Transform* t = c->transform();
    btCollisionObject* object = c->object_.get();
    // The chain number is a cheap first test. It can change without moving the collider, so the
    // pose itself is compared before Bullet is touched.
    if (const uint64_t chain = c->syncChain_; chain != c->poseChain_) {
        c->poseChain_ = chain;
        Vector3 p = t->position();
        Quaternion q = t->rotation();
        if (p != c->lastPosition_ || q != c->lastRotation_) {
            object->setWorldTransform(ToBt(c->center_ == Vector3{} ? p : t->TransformPoint(c->center_), q));
            c->lastPosition_ = p;
            c->lastRotation_ = q;
            // Bounds are not refreshed for all objects in each step, so a moved one must be
            // updated here or queries would look for it in its old place.
            world_->updateSingleAabb(object);
        }
    }
    int layer = c->gameObject()->layer();
    if (refreshProxy || layer != c->lastLayer_) {
        c->lastLayer_ = layer;
        world_->refreshBroadphaseProxy(object);
    }
}

// Step ----------------------------------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    ++version_;
    Sync();
    for (Rigidbody* rb : bodies_) {
        // Saves what later stages need from before the simulation: the velocity, the centre from
        // which ClampFastCompound sweeps, and whether WriteBack has to copy the pose.
        rb->HoldFrozenAxes();
        rb->preStepVelocity_ = FromBt(rb->body_->getLinearVelocity());
        rb->preStepCenter_ = FromBt(rb->body_->getCenterOfMassPosition());
        rb->awakeBeforeStep_ = rb->body_->isActive();
    }
    // Zero substeps makes Bullet advance once by exactly dt, without splitting it or carrying time
    // over.
    world_->stepSimulation(dt, 0);
    ++steps_;
    for (Rigidbody* rb : bodies_) {
        // Runs before WriteBack so that transforms receive the pulled-back pose and not the one
        // past the obstacle.
        ClampFastCompound(rb);
        rb->HoldFrozenAxes();
    }
    WriteBack();
    // Bounds of moved bodies, for queries made before the next step.
    world_->updateAabbs();
    // Contacts come last, so callbacks see final transforms and bounds, and no loop over the body
    // list is running when they destroy something.
    contacts_.Collect(*dispatcher_);
    contacts_.Deliver();
}

// Bullet sweeps only convex bodies; a compound one that moved far is pulled back to where a sphere
// inside it first met something, and the next step's contact stops it.
void PhysicsWorld::ClampFastCompound(Rigidbody* rb) {
    btRigidBody* body = rb->body_.get();
    if (rb->isKinematic_ || rb->detectionMode_ == CollisionDetectionMode::Discrete || body->getCollisionShape()->isConvex()) return;
    btVector3 from = ToBt(rb->preStepCenter_);
    btVector3 to = body->getCenterOfMassPosition();
    // Both sides are squared distances. Short moves are left to the ordinary contact solving.
    if ((to - from).length2() <= body->getCcdSquareMotionThreshold()) return;
    btSphereShape sphere(body->getCcdSweptSphereRadius());
    CcdSweep sweep(body, from, to);
    // Both ends use the rotation after the step, so only the movement of the centre is swept.
    btTransform start = body->getWorldTransform(), end = start;
    start.setOrigin(from);
    world_->convexSweepTest(&sphere, start, end, sweep);
    if (!sweep.hasHit()) return;
    btTransform clamped = body->getWorldTransform();
    // For a centre moving from x = 0 to x = 10 with a hit at 0.3, the body is put at x = 3.
    // Rotation and velocity are left alone.
    clamped.setOrigin(from.lerp(to, sweep.m_closestHitFraction));
    body->setCenterOfMassTransform(clamped);
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody* rb : bodies_) {
        // Kinematic bodies follow their transforms, and a body asleep before the step has nothing
        // to copy.
        if (rb->isKinematic_ || !rb->awakeBeforeStep_) continue;
        const btTransform& tr = rb->body_->getWorldTransform();
        Quaternion q = FromBt(tr.getRotation());
        // Goes from the centre of mass back to the transform's origin. With offset (0, 1, 0), no
        // rotation and a centre at (5, 3, 0), the transform lands at (5, 2, 0).
        Vector3 p = FromBt(tr.getOrigin()) - q * rb->bodyOffset_;
        Transform* t = rb->transform();
        t->SetPositionAndRotation(p, q);
        // Read back, so rounding in the parent chain is not mistaken for a move by code.
        rb->lastPosition_ = t->position();
        rb->lastRotation_ = t->rotation();
    }
}

// Lookups -------------------------------------------------------------------------------------------------

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) {
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->isCompound()) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
        return static_cast<Collider*>(compound->getChildShape(childIndex)->getUserPointer());
    }
    return static_cast<Collider*>(shape->getUserPointer());
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObjectWrapper* wrapper) {
    // In a compound the wrapper already holds the child shape, which names its collider. A
    // triangle taken from a mesh has no user pointer, so the object's own shape is asked instead.
    if (void* p = wrapper->getCollisionShape()->getUserPointer()) return static_cast<Collider*>(p);
    return ColliderOf(wrapper->getCollisionObject(), wrapper->m_index);
}

// For a collider's own object this is the body it rides on, or null if it is static.
Rigidbody* PhysicsWorld::OwnerBody(const btCollisionObject* object) {
    Component* owner = OwnerOf(object);
    if (!owner) return nullptr;
    if (object->getUserIndex() == kKindBody) return static_cast<Rigidbody*>(owner);
    return static_cast<Collider*>(owner)->rigidbody_;
}

bool PhysicsWorld::MayCollide(const btCollisionObject* a, const btCollisionObject* b) {
    Component* ownerA = OwnerOf(a);
    Component* ownerB = OwnerOf(b);
    // Objects without an owner are not filtered here.
    if (!ownerA || !ownerB) return true;
    Rigidbody* bodyA = OwnerBody(a);
    // Keeps a body apart from its own riders. The null check matters: two objects without bodies
    // must go on to the layer test and not count as the same body.
    if (bodyA && bodyA == OwnerBody(b)) return false;
    // A compound body is judged by the layer of the body's own object, not by the layers of its
    // child colliders.
    return LayerMatrix::Collide(ownerA->gameObject()->layer(), ownerB->gameObject()->layer());
}

// Can only settle the matter for a collider's own object. For a body it answers yes, and
// QueryAccepts decides once the child is known.
bool PhysicsWorld::QueryMayHit(const btCollisionObject* object, int layerMask, bool triggers) {
    Component* owner = OwnerOf(object);
    if (!owner) return false;
    if (object->getUserIndex() == kKindCollider) return QueryAccepts(static_cast<Collider*>(owner), layerMask, triggers);
    return true;
}

// Accepts null, which ColliderOf may return, and rejects it. The layer tested is that of the
// collider's own object.
bool PhysicsWorld::QueryAccepts(const Collider* c, int layerMask, bool triggers) {
    if (!c || !c->registered_ || (c->isTrigger_ && !triggers)) return false;
    return InMask(static_cast<unsigned>(layerMask), c->gameObject()->layer());
}

}  // namespace Engine::detail
