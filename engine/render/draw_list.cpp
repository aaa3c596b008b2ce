/*
 * Turns the loaded scenes into sorted lists of sub-meshes to draw. BuildDrawList makes the view
 * frustum and starts a Walk at each active root; Visit carries the parent matrix down the tree,
 * and Add tests a renderer's bounds and appends one item per sub-mesh. The view and shadow tests
 * are independent, so an object may land in the view lists, the casters, both or neither. Sorting
 * comes last, when the lists are complete.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"

namespace Engine {
namespace {

// Holds references to the caller's data and to a local frustum, so it must not outlive the
// BuildDrawList call.
struct Walk {
    const DrawListQuery& query;
    const Frustum& frustum;
    Vector3 cameraPosition;
    const MeshBoundsLookup& bounds;
    DrawList& out;

    void Visit(const GameObject& go, const Matrix4x4& parentToWorld) {
        const Transform* t = go.transform();
        // Composing the local matrices keeps the shear a rotated child of a stretched parent really has.
        const Matrix4x4 localToWorld =
            parentToWorld * Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
        if (const auto* renderer = go.GetComponent<MeshRenderer>(); renderer && renderer->enabled) {
            const auto* filter = go.GetComponent<MeshFilter>();
            if (filter && filter->mesh && filter->mesh->indexCount() > 0 && filter->mesh->vertexCount() > 0)
                Add(*filter, *renderer, localToWorld);
        }
        // Children are visited even when this object has no renderer or a disabled one; an
        // inactive child cuts off its whole branch.
        for (const auto& child : go.children())
            if (child->activeInHierarchy()) Visit(*child, localToWorld);
    }

    void Add(const MeshFilter& filter, const MeshRenderer& renderer, const Matrix4x4& localToWorld) {
        const BoundingSphere local = bounds(filter.mesh);
        DrawItem item;
        item.mesh = &filter.mesh;
        item.localToWorld = localToWorld;
        item.world.center = localToWorld.MultiplyPoint3x4(local.center);
        float maxScale = 0.0f;
        // The matrix columns are the transformed axes, and the longest one scales the radius: a
        // scale of 1, 2, 3 turns radius 0.5 into 1.5.
        for (int c = 0; c < 3; ++c) maxScale = std::max(maxScale, localToWorld.GetColumn(c).xyz().Magnitude());
        item.world.radius = local.radius * maxScale;
        // A null shadow volume makes this false for every renderer.
        const bool casts = renderer.castShadows && query.shadowVolume &&
                           query.shadowVolume->IntersectsSphere(item.world.center, item.world.radius);
        const bool seen = Vector3::Distance(item.world.center, cameraPosition) - item.world.radius <= query.maxDistance &&
                          frustum.IntersectsSphere(item.world.center, item.world.radius);
        if (!seen) ++out.culled;
        // An object out of view goes on if it casts, since its shadow may still fall into view. It
        // has been counted as culled all the same.
        if (!seen && !casts) return;
        item.viewDepth = query.worldToCamera.MultiplyPoint3x4(item.world.center).z;
        // The determinant is negative when an odd number of axes is flipped; two flips amount to a
        // rotation and keep the winding.
        item.mirrored = localToWorld.Determinant() < 0.0f;
        const Mesh& mesh = *filter.mesh;
        const int subMeshes = mesh.subMeshCount();
        for (int i = 0; i < subMeshes; ++i) {
            const SubMesh range = mesh.GetSubMesh(i);
            if (range.indexCount == 0) continue;
            // One item is reused for all sub-meshes: bounds, matrix and depth stay, while range
            // and material are overwritten each round.
            item.indexStart = range.indexStart;
            item.indexCount = range.indexCount;
            item.material = MaterialFor(renderer, i);
            const bool transparent = item.material->shader == ShaderKind::Transparent;
            if (seen) (transparent ? out.transparent : out.opaque).push_back(item);
            if (casts && !transparent) out.casters.push_back(item);
        }
    }

    static const Material* MaterialFor(const MeshRenderer& renderer, int subMesh) {
        if (renderer.materials.empty()) return &DefaultMaterial();
        // With two materials, sub-mesh 5 takes index 1. The empty check above keeps size() - 1
        // from wrapping around.
        const size_t i = std::min(static_cast<size_t>(subMesh), renderer.materials.size() - 1);
        const Material* m = renderer.materials[i].get();
        return m ? m : &DefaultMaterial();
    }
};

}  // namespace

BoundingSphere MeshBoundingSphere(const Mesh& mesh) {
    if (mesh.vertices.empty()) return {};
    Vector3 lo = mesh.vertices.front(), hi = lo;
    for (const Vector3& v : mesh.vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    BoundingSphere s;
    s.center = (lo + hi) * 0.5f;
    float r2 = 0.0f;
    // The second pass measures from the box centre, which is known only after the first. Squared
    // lengths are compared, so one square root is enough.
    for (const Vector3& v : mesh.vertices) r2 = std::max(r2, (v - s.center).SqrMagnitude());
    s.radius = std::sqrt(r2);
    return s;
}

void DrawList::Clear() {
    opaque.clear();
    transparent.clear();
    casters.clear();
    culled = 0;
}

const Material& DefaultMaterial() {
    // Static, so the address stored in draw items stays valid after the call.
    static const Material material = [] {
        Material m;
        m.name = "Default";
        return m;
    }();
    return material;
}

void BuildDrawList(const DrawListQuery& query, const MeshBoundsLookup& bounds, DrawList& out) {
    out.Clear();
    const Frustum frustum = Frustum::FromViewProjection(query.projection * query.worldToCamera);
    Walk walk{query, frustum, query.cameraPosition, bounds, out};
    for (Scene* scene : SceneManager::LoadedScenes())
        for (GameObject* root : scene->GetRootGameObjects())
            if (root->activeInHierarchy()) walk.Visit(*root, Matrix4x4::identity());
    // Stable sorting keeps items of equal depth in walk order, so ties do not swap from frame to
    // frame. Casters are left in walk order.
    std::stable_sort(out.opaque.begin(), out.opaque.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.viewDepth < b.viewDepth; });
    std::stable_sort(out.transparent.begin(), out.transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.viewDepth > b.viewDepth; });
}

}  // namespace Engine
