/*
 * Bakes each part's transform into its vertices and appends the results to one new mesh, walking
 * the parts twice. The first walk only finds out whether any part has colours or uvs, since that
 * decides whether the merged mesh carries those arrays at all. The second appends vertices, turns
 * normals through NormalMatrix and shifts triangle indices to where the part's vertices landed.
 * Bounds are worked out last, once every vertex is in place.
 */
#include "engine/render/mesh_merge.h"

#include "engine/core/assert.h"

namespace Engine {
namespace {

// Clearing the translation first leaves the inverse transpose of the turning and scaling part
// alone. For a scale of (2, 1, 1) it gives (0.5, 1, 1), so a normal along (1, 1, 0) turns to (0.5,
// 1, 0) before it is normalised.
Matrix4x4 NormalMatrix(const Matrix4x4& m) {
    Matrix4x4 linear = m;
    for (int i = 0; i < 3; ++i) {
        linear(i, 3) = 0.0f;
        linear(3, i) = 0.0f;
    }
    linear(3, 3) = 1.0f;
    return linear.Inverse().Transpose();
}

}  // namespace

std::shared_ptr<Mesh> MergeMeshes(const std::vector<MeshMergePart>& parts, std::string name) {
    auto merged = std::make_shared<Mesh>();
    merged->name = std::move(name);
    bool anyColors = false, anyUv = false;
    for (const MeshMergePart& part : parts) {
        ENGINE_ASSERT(part.mesh != nullptr, "MergeMeshes: a part without a mesh");
        anyColors = anyColors || !part.mesh->colors.empty();
        anyUv = anyUv || !part.mesh->uv.empty();
    }
    for (const MeshMergePart& part : parts) {
        const Mesh& mesh = *part.mesh;
        const size_t count = mesh.vertices.size();
        // Taken before this part's vertices go in: after a first part of 4 vertices, index 2 of
        // the next part becomes 6.
        const int base = static_cast<int>(merged->vertices.size());
        const Matrix4x4 normalMatrix = NormalMatrix(part.transform);
        // A part without normals gets the smooth ones it would be drawn with on its own.
        std::vector<Vector3> smoothed;
        if (mesh.normals.size() != count) smoothed = mesh.SmoothNormals();
        const std::vector<Vector3>& normals = mesh.normals.size() == count ? mesh.normals : smoothed;
        // All the part's vertices are copied even when one sub-mesh is asked for, so its indices
        // need only the base added.
        for (size_t i = 0; i < count; ++i) {
            merged->vertices.push_back(part.transform.MultiplyPoint3x4(mesh.vertices[i]));
            merged->normals.push_back(normalMatrix.MultiplyVector(normals[i]).Normalized());
            // An array whose length differs from the vertex count is treated as missing, which
            // keeps the merged arrays in step with the vertices.
            if (anyUv) merged->uv.push_back(mesh.uv.size() == count ? mesh.uv[i] : Vector2{0, 0});
            if (anyColors) merged->colors.push_back(mesh.colors.size() == count ? mesh.colors[i] : Color::white());
        }
        // Dividing and multiplying by 3 drops a trailing incomplete triangle: 8 indices give a
        // range of 6.
        const SubMesh range = part.subMesh < 0 ? SubMesh{0, static_cast<int>(mesh.triangles.size()) / 3 * 3}
                                               : mesh.GetSubMesh(part.subMesh);
        const bool mirrored = part.transform.Determinant() < 0.0f;
        for (int t = range.indexStart; t + 2 < range.indexStart + range.indexCount; t += 3) {
            const int a = mesh.triangles[static_cast<size_t>(t)], b = mesh.triangles[static_cast<size_t>(t + 1)],
                      c = mesh.triangles[static_cast<size_t>(t + 2)];
            // A triangle naming a vertex its mesh lacks is dropped rather than reach into another part.
            if (a < 0 || b < 0 || c < 0 || static_cast<size_t>(a) >= count || static_cast<size_t>(b) >= count ||
                static_cast<size_t>(c) >= count)
                continue;
            merged->triangles.push_back(base + a);
            merged->triangles.push_back(base + (mirrored ? c : b));
            merged->triangles.push_back(base + (mirrored ? b : c));
        }
    }
    merged->RecalculateBounds();
    merged->MarkChanged();
    return merged;
}

}  // namespace Engine
