/*
 * Turns a triangle list into the Bullet shape behind a collider. Setters replace the stored data
 * and report the change; CreateShape then bakes the scale into every vertex and yields a convex
 * hull or a triangle BVH.
 */
#include "engine/physics/mesh_collider.h"

#include <cmath>

#include "engine/core/assert.h"
#include "engine/physics/bullet_convert.h"

namespace Engine {
namespace {

struct OwnedMesh {
    std::unique_ptr<btTriangleMesh> mesh;
};

// A BVH mesh shape that owns its triangles. The mesh is a base so it is built before the shape uses it.
class OwnedTriangleMeshShape final : private OwnedMesh, public btBvhTriangleMeshShape {
public:
    explicit OwnedTriangleMeshShape(std::unique_ptr<btTriangleMesh> triangles)
        : OwnedMesh{std::move(triangles)}, btBvhTriangleMeshShape(mesh.get(), true) {}
};

// The getters return references, so a collider without a mesh needs empty vectors that outlive the
// call.
const std::vector<Vector3> kNoVertices;
const std::vector<int> kNoIndices;

}  // namespace

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
    ENGINE_ASSERT(indices.size() % 3 == 0, "MeshCollider::SetMesh: give three indices per triangle");
    for ([[maybe_unused]] int i : indices)
        ENGINE_ASSERT(i >= 0 && static_cast<size_t>(i) < vertices.size(), "MeshCollider::SetMesh: an index is outside the vertices");
    // A fresh Mesh is made instead of editing the old one, because copies of this collider may
    // still share that one.
    mesh_ = std::make_shared<const Mesh>(Mesh{std::move(vertices), std::move(indices)});
    ShapeChanged();
}

const std::vector<Vector3>& MeshCollider::vertices() const { return mesh_ ? mesh_->vertices : kNoVertices; }
const std::vector<int>& MeshCollider::indices() const { return mesh_ ? mesh_->indices : kNoIndices; }

void MeshCollider::SetConvex(bool convex) {
    if (convex_ == convex) return;
    convex_ = convex;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(Vector3 scale) const {
    const std::vector<Vector3>& verts = vertices();
    const std::vector<int>& tris = indices();
    auto scaled = [&](int i) { return detail::ToBt(Vector3::Scale(verts[static_cast<size_t>(i)], scale)); };
    // With fewer than three indices there is no triangle to build, so even a non-convex collider
    // becomes a hull of its vertices.
    if (convex_ || tris.size() < 3) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (size_t i = 0; i < verts.size(); ++i) hull->addPoint(detail::ToBt(Vector3::Scale(verts[i], scale)), false);
        // A single point at the origin gives an empty mesh a hull with finite bounds.
        if (verts.empty()) hull->addPoint(btVector3(0, 0, 0), false);
        hull->recalcLocalAabb();
        // The hull's margin grows it outward; keep the skin thin.
        hull->setMargin(0.01f);
        return hull;
    }
    auto triangles = std::make_unique<btTriangleMesh>();
    // Six indices give triangles starting at 0 and 3; an incomplete last triple is dropped.
    for (size_t i = 0; i + 2 < tris.size(); i += 3) triangles->addTriangle(scaled(tris[i]), scaled(tris[i + 1]), scaled(tris[i + 2]));
    return std::make_unique<OwnedTriangleMeshShape>(std::move(triangles));
}

}  // namespace Engine
