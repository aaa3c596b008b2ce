// Raycasts, shape casts and overlaps. Each syncs the world first so it sees what code moved this frame.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"

namespace Engine {

using detail::FromBt;
using detail::kMaxQueryDistance;
using detail::PhysicsWorld;
using detail::ToBt;

namespace {

// Filters in two stages: MayHit drops whole Bullet objects before any shape test, then Accepts
// judges the exact collider that was hit.
struct QueryFilter {
    int mask;
    bool triggers;

    // A body passes here whatever its layer, because its colliders may sit on different layers.
    // Collectors must therefore still call Accepts on each result.
    bool MayHit(const btBroadphaseProxy* proxy) const {
        return PhysicsWorld::QueryMayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    bool Accepts(const Collider* c) const { return PhysicsWorld::QueryAccepts(c, mask, triggers); }
};

QueryFilter Filter(int mask, QueryTriggerInteraction triggers) { return {mask, triggers == QueryTriggerInteraction::Collide}; }

// The nearest hit per collider.
class HitSet {
public:
    // Keeps one slot per collider. Hits at distances 5, 3 and 7 on the same collider leave only
    // the one at 3; on a tie the first stays.
    void Add(Collider* c, float distance, Vector3 point, Vector3 normal) {
        // The size before the insert is the slot that push_back fills below, so the index and the
        // vector stay in step.
        auto [it, inserted] = index_.try_emplace(c, hits_.size());
        if (!inserted && hits_[it->second].distance <= distance) return;
        RaycastHit hit;
        hit.collider = c;
        hit.rigidbody = PhysicsWorld::BodyOf(c);
        // A collider under a body reports the body's transform, not its own.
        hit.transform = hit.rigidbody ? hit.rigidbody->transform() : c->transform();
        hit.point = point;
        hit.normal = normal.Normalized();
        hit.distance = distance;
        if (inserted)
            hits_.push_back(hit);
        else
            hits_[it->second] = hit;
    }
    bool empty() const { return hits_.empty(); }
    // Moves the hits out, so it must be the last call on the set. The stable sort keeps hits at
    // equal distance in the order they were found.
    std::vector<RaycastHit> Sorted() {
        std::stable_sort(hits_.begin(), hits_.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
        return std::move(hits_);
    }

private:
    std::vector<RaycastHit> hits_;
    std::unordered_map<Collider*, size_t> index_;
};

// For a compound, Bullet puts the child number in the triangle index. For a plain mesh it is a
// real triangle number, which ColliderOf ignores because that shape is not a compound.
int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

class RayCollector final : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(btVector3 from, btVector3 to, float length, QueryFilter filter, bool nearestOnly, HitSet& hits)
        : from_(from), to_(to), length_(length), filter_(filter), nearestOnly_(nearestOnly), hits_(hits) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.MayHit(proxy); }

    // Bullet reports a fraction of the ray: 0.25 on a ray of length 40 becomes distance 10, and
    // the point is interpolated between the two ends.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = PhysicsWorld::ColliderOf(r.m_collisionObject, ChildIndex(r.m_localShapeInfo));
        // Returning the unchanged fraction means a rejected collider does not shorten the ray and
        // hide what lies behind it.
        if (!filter_.Accepts(c)) return m_closestHitFraction;
        btVector3 normal =
            normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hits_.Add(c, r.m_hitFraction * length_, FromBt(from_.lerp(to_, r.m_hitFraction)), FromBt(normal));
        m_collisionObject = r.m_collisionObject;
        // Shrinking the fraction lets Bullet drop farther candidates. When all hits are wanted it
        // stays at its starting value, so colliders behind the first are reported too.
        if (nearestOnly_) m_closestHitFraction = r.m_hitFraction;
        return m_closestHitFraction;
    }

private:
    btVector3 from_, to_;
    float length_;
    QueryFilter filter_;
    bool nearestOnly_;
    HitSet& hits_;
};

class SweepCollector final : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCollector(float length, QueryFilter filter, bool nearestOnly, HitSet& hits)
        : length_(length), filter_(filter), nearestOnly_(nearestOnly), hits_(hits) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.MayHit(proxy); }

    // Works like the ray version, but takes the hit point from Bullet, since the touching point
    // lies on the shape's surface and not on the line its centre follows.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        Collider* c = PhysicsWorld::ColliderOf(r.m_hitCollisionObject, ChildIndex(r.m_localShapeInfo));
        if (!filter_.Accepts(c)) return m_closestHitFraction;
        btVector3 normal =
            normalInWorldSpace ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Despite its name the hit point is in world space.
        hits_.Add(c, r.m_hitFraction * length_, FromBt(r.m_hitPointLocal), FromBt(normal));
        if (nearestOnly_) m_closestHitFraction = r.m_hitFraction;
        return m_closestHitFraction;
    }

private:
    float length_;
    QueryFilter filter_;
    bool nearestOnly_;
    HitSet& hits_;
};

class OverlapCollector final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCollector(const btCollisionObject* query, QueryFilter filter, std::vector<Collider*>& out)
        : query_(query), filter_(filter), out_(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.MayHit(proxy); }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1, int,
                             int) override {
        // Bullet also reports pairs that are close but still apart. Only a zero or negative
        // distance counts as overlap.
        if (cp.getDistance() > 0) return 0;
        // The query object can arrive on either side of the pair, so it is compared by address to
        // find the other one.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == query_ ? w1 : w0;
        Collider* c = PhysicsWorld::ColliderOf(other);
        // One collider can give several contact points, so it is looked up before being added.
        // This search is linear in the number found.
        if (filter_.Accepts(c) && std::find(out_.begin(), out_.end(), c) == out_.end()) out_.push_back(c);
        return 0;
    }

private:
    const btCollisionObject* query_;
    QueryFilter filter_;
    std::vector<Collider*>& out_;
};

// Expects the world to be synced already; Sweep uses it directly after its own sync. The query
// object lives on the stack and is never added to the world, so nothing has to be removed
// afterwards.
std::vector<Collider*> Overlap(PhysicsWorld& world, btCollisionShape& shape, const btTransform& pose, QueryFilter filter) {
    std::vector<Collider*> out;
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(pose);
    OverlapCollector collector(&query, filter, out);
    world.dynamics().contactTest(&query, collector);
    return out;
}

// Syncs only the layers in the mask, then normalizes the rotation, because Bullet expects a unit
// quaternion.
std::vector<Collider*> Overlap(btCollisionShape& shape, Vector3 center, Quaternion rotation, QueryFilter filter) {
    PhysicsWorld& world = PhysicsWorld::Get();
    world.Sync(static_cast<unsigned>(filter.mask));
    return Overlap(world, shape, ToBt(center, rotation.Normalized()), filter);
}

std::vector<RaycastHit> Ray(Vector3 origin, Vector3 direction, float maxDistance, QueryFilter filter, bool nearestOnly) {
    PhysicsWorld& world = PhysicsWorld::Get();
    world.Sync(static_cast<unsigned>(filter.mask));
    Vector3 dir = direction.Normalized();
    // The default distance is infinite, and a ray end computed from it would not be finite, so the
    // length is capped.
    float length = std::min(maxDistance, kMaxQueryDistance);
    HitSet hits;
    // Written as a negated comparison so that a NaN length is refused along with zero and negative
    // ones.
    if (dir == Vector3{} || !(length > 0)) return {};
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    RayCollector collector(from, to, length, filter, nearestOnly, hits);
    world.dynamics().rayTest(from, to, collector);
    return hits.Sorted();
}

// Bullet sweeps miss shapes they start inside, so those are found by an overlap test first.
std::vector<RaycastHit> Sweep(btConvexShape& shape, Vector3 origin, Quaternion rotation, Vector3 direction, float maxDistance,
                              QueryFilter filter, bool nearestOnly, StartOverlaps startOverlaps = StartOverlaps::Report) {
    PhysicsWorld& world = PhysicsWorld::Get();
    world.Sync(static_cast<unsigned>(filter.mask));
    Vector3 dir = direction.Normalized();
    btTransform from = ToBt(origin, rotation.Normalized());
    HitSet hits;
    // Start overlaps go in at distance 0. If the sweep later reports the same collider, HitSet
    // keeps the earlier entry, as no distance can be smaller.
    if (startOverlaps == StartOverlaps::Report)
        for (Collider* c : Overlap(world, shape, from, filter)) hits.Add(c, 0.0f, origin, -dir);
    float length = std::min(maxDistance, kMaxQueryDistance);
    // With only the nearest hit wanted, an overlap at distance 0 cannot be beaten, so the sweep is
    // skipped. A zero direction or length also skips it, yet the start overlaps are still
    // returned.
    if (dir != Vector3{} && length > 0 && !(nearestOnly && !hits.empty())) {
        btTransform to = from;
        // Only the origin changes between the two poses, so the shape keeps its rotation along the
        // whole sweep.
        to.setOrigin(ToBt(origin + dir * length));
        SweepCollector collector(length, filter, nearestOnly, hits);
        world.dynamics().convexSweepTest(&shape, from, to, collector);
    }
    return hits.Sorted();
}

// A negative radius is taken by its size, and a zero one is raised to a tiny sphere so the shape
// is never degenerate.
btSphereShape QuerySphere(float radius) { return btSphereShape(std::max(std::abs(radius), 1e-4f)); }

// Negative half extents are taken by size, and each axis is raised to at least 1e-4 so that a flat
// box still has volume.
btBoxShape QueryBox(Vector3 halfExtents) {
    btVector3 e(std::max(std::abs(halfExtents.x), 1e-4f), std::max(std::abs(halfExtents.y), 1e-4f),
                std::max(std::abs(halfExtents.z), 1e-4f));
    btBoxShape box(e);
    // The collision margin must fit inside the box. Half extents of (1, 0.02, 1) get min(0.04,
    // 0.01) = 0.01, while a box at least 0.08 thick in half extent keeps 0.04.
    box.setMargin(std::min(0.04f, e[e.minAxis()] * 0.5f));
    return box;
}

// Leaves the caller's hit untouched when nothing was found. The list is sorted, so the front is
// the nearest.
bool First(std::vector<RaycastHit> hits, RaycastHit& hit) {
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

// Cuts a sorted list, so five hits with room for three give the three nearest. A negative
// maxResults counts as zero and nothing is written.
int CopyOut(const std::vector<RaycastHit>& hits, RaycastHit* results, int maxResults) {
    int n = std::min(static_cast<int>(hits.size()), std::max(maxResults, 0));
    std::copy_n(hits.begin(), n, results);
    return n;
}

// Overlaps have no order, so when the buffer is too small, which colliders are left out depends on
// the order Bullet reported them.
int CopyOut(const std::vector<Collider*>& found, Collider** results, int maxResults) {
    int n = std::min(static_cast<int>(found.size()), std::max(maxResults, 0));
    std::copy_n(found.begin(), n, results);
    return n;
}

}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return First(Ray(origin, direction, maxDistance, Filter(layerMask, triggers), true), hit);
}

// Runs the full nearest-hit query and throws the hit away, so it costs the same as the overload
// that returns it.
bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return Ray(origin, direction, maxDistance, Filter(layerMask, triggers), false);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers) {
    btSphereShape sphere = QuerySphere(radius);
    return First(Sweep(sphere, origin, Quaternion::identity(), direction, maxDistance, Filter(layerMask, triggers), true), hit);
}

// The complete list is gathered and sorted before the cut; a small maxResults saves copying but
// not sweeping.
int Physics::SphereCastNonAlloc(Vector3 origin, float radius, Vector3 direction, RaycastHit* results, int maxResults, float maxDistance,
                                int layerMask, QueryTriggerInteraction triggers) {
    return CopyOut(SphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers), results, maxResults);
}

std::vector<RaycastHit> Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance, int layerMask,
                                               QueryTriggerInteraction triggers) {
    btSphereShape sphere = QuerySphere(radius);
    return Sweep(sphere, origin, Quaternion::identity(), direction, maxDistance, Filter(layerMask, triggers), false);
}

bool Physics::BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, RaycastHit& hit, Quaternion orientation, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    btBoxShape box = QueryBox(halfExtents);
    return First(Sweep(box, center, orientation, direction, maxDistance, Filter(layerMask, triggers), true), hit);
}

int Physics::BoxCastNonAlloc(Vector3 center, Vector3 halfExtents, Vector3 direction, RaycastHit* results, int maxResults,
                             Quaternion orientation, float maxDistance, int layerMask, QueryTriggerInteraction triggers,
                             StartOverlaps startOverlaps) {
    // Passes false for nearestOnly, so a start overlap does not end the query and colliders
    // farther along are reported as well.
    btBoxShape box = QueryBox(halfExtents);
    return CopyOut(Sweep(box, center, orientation, direction, maxDistance, Filter(layerMask, triggers), false, startOverlaps),
                   results, maxResults);
}

int Physics::OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, Collider** results, int maxResults, Quaternion orientation,
                                int layerMask, QueryTriggerInteraction triggers) {
    return CopyOut(OverlapBox(center, halfExtents, orientation, layerMask, triggers), results, maxResults);
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
                                           QueryTriggerInteraction triggers) {
    btBoxShape box = QueryBox(halfExtents);
    return Overlap(box, center, orientation, Filter(layerMask, triggers));
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction triggers) {
    btSphereShape sphere = QuerySphere(radius);
    return Overlap(sphere, center, Quaternion::identity(), Filter(layerMask, triggers));
}

int Physics::OverlapSphereNonAlloc(Vector3 center, float radius, Collider** results, int maxResults, int layerMask,
                                   QueryTriggerInteraction triggers) {
    return CopyOut(OverlapSphere(center, radius, layerMask, triggers), results, maxResults);
}

}  // namespace Engine
