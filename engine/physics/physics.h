// 3D physics: rigidbodies, colliders, layer collision matrix, casts and overlaps, contact callbacks.
// Bodies step once per fixed step; contact callbacks follow each step. Queries see transforms moved by
// code since the last step.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/math/bounds.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace Engine {

enum class QueryTriggerInteraction { Ignore, Collide };
// Whether a sweep reports what its shape already overlaps where it starts. Skipping them saves the
// overlap test, for callers that look only ahead (a car sweeping from inside its own body).
enum class StartOverlaps { Report, Skip };

struct PhysicsStats {
    int bodies = 0;           // rigidbodies in the world
    int staticColliders = 0;  // colliders with a volume of their own (static geometry and triggers)
    int contacts = 0;         // touching collider pairs after the last step
    int steps = 0;            // steps since the world was made
};

class Physics {
public:
    static constexpr int kAllLayers = ~0;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static Vector3 gravity();
    static void SetGravity(Vector3 gravity);

    // Layers are 0..31 (GameObject::layer()). The matrix outlives scene loads.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static void ResetLayerMatrix();

    // Pushes transforms moved by code into the world now (queries and steps do this themselves); colliders
    // off the mask's layers wait for the next step, as they do for a query.
    static void SyncTransforms(int layerMask = kAllLayers);

    // `hit` is filled only when the cast returns true.
    [[nodiscard]] static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                                      int layerMask = kAllLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity, int layerMask = kAllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Every collider along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = kInfinity, int layerMask = kAllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    // Sweeps report colliders the shape already overlaps at its start with distance 0, the origin as
    // point and the reversed direction as normal.
    [[nodiscard]] static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                                         float maxDistance = kInfinity, int layerMask = kAllLayers,
                                         QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Nearest first, at most maxResults; returns how many were written.
    static int SphereCastNonAlloc(Vector3 origin, float radius, Vector3 direction, RaycastHit* results, int maxResults,
                                  float maxDistance = kInfinity, int layerMask = kAllLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static std::vector<RaycastHit> SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance = kInfinity,
                                                 int layerMask = kAllLayers,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    [[nodiscard]] static bool BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, RaycastHit& hit,
                                      Quaternion orientation = Quaternion::identity(), float maxDistance = kInfinity,
                                      int layerMask = kAllLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static int BoxCastNonAlloc(Vector3 center, Vector3 halfExtents, Vector3 direction, RaycastHit* results, int maxResults,
                               Quaternion orientation = Quaternion::identity(), float maxDistance = kInfinity, int layerMask = kAllLayers,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore,
                               StartOverlaps startOverlaps = StartOverlaps::Report);

    // Colliders overlapping the volume, each once, in no particular order.
    static int OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, Collider** results, int maxResults,
                                  Quaternion orientation = Quaternion::identity(), int layerMask = kAllLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation = Quaternion::identity(),
                                             int layerMask = kAllLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = kAllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static int OverlapSphereNonAlloc(Vector3 center, float radius, Collider** results, int maxResults, int layerMask = kAllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    static PhysicsStats GetStats();

    // For callers that test simple shapes against many bodies at once instead of one query each: the
    // colliders on these layers that a query can hit (triggers left out), and a number that changes
    // whenever the world steps or a collider comes or goes, so a picture of them knows when it is stale.
    static void CollidersOnLayers(int layerMask, std::vector<Collider*>& out);
    static uint64_t WorldVersion();
};

}  // namespace Engine
