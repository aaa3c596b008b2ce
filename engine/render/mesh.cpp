/*
 * Derives normals, bounds and sub-mesh ranges from a mesh's public arrays, and empties those
 * arrays once they are no longer needed. Edits made through AddSubMesh, RecalculateNormals and
 * Clear bump the version; RecalculateBounds and ReleaseData do not, and code that writes the
 * arrays directly must call MarkChanged itself.
 */
#include "engine/render/mesh.h"

#include <algorithm>

namespace Engine {

std::vector<Vector3> Mesh::SmoothNormals() const {
    std::vector<Vector3> normals(vertices.size(), Vector3::zero());
    const size_t n = vertices.size();
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        auto i0 = static_cast<size_t>(triangles[t]), i1 = static_cast<size_t>(triangles[t + 1]), i2 = static_cast<size_t>(triangles[t + 2]);
        // A negative index turns into a huge size_t in the cast, so this one test catches both
        // ends.
        if (i0 >= n || i1 >= n || i2 >= n) continue;
        // Clockwise winding in a left-handed frame: this cross product points out of the front face.
        Vector3 face = Vector3::Cross(vertices[i1] - vertices[i0], vertices[i2] - vertices[i0]);
        // The cross product is as long as twice the triangle's area, so adding it unnormalised is
        // what weights the sum by area.
        normals[i0] += face;
        normals[i1] += face;
        normals[i2] += face;
    }
    for (auto& nrm : normals) nrm = nrm.Normalized();
    return normals;
}

void Mesh::RecalculateNormals() {
    normals = SmoothNormals();
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    Vector3 lo = vertices.front(), hi = vertices.front();
    for (const auto& v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

SubMesh Mesh::GetSubMesh(int index) const {
    const int total = indexCount();
    if (subMeshes.empty() || index < 0 || index >= static_cast<int>(subMeshes.size())) {
        return subMeshes.empty() && index == 0 ? SubMesh{0, total} : SubMesh{};
    }
    const SubMesh& s = subMeshes[static_cast<size_t>(index)];
    const int start = std::clamp(s.indexStart, 0, total);
    // Rounds down to whole triangles: with 10 indices in all, a range starting at 6 with a count
    // of 9 is cut to 4 and then to 3.
    return {start, std::clamp(s.indexCount, 0, total - start) / 3 * 3};
}

void Mesh::AddSubMesh(const std::vector<int>& indices) {
    // Has to run before the insert, while the array's size still marks the end of the old
    // triangles.
    if (subMeshes.empty() && !triangles.empty()) subMeshes.push_back({0, static_cast<int>(triangles.size())});
    subMeshes.push_back({static_cast<int>(triangles.size()), static_cast<int>(indices.size())});
    triangles.insert(triangles.end(), indices.begin(), indices.end());
    MarkChanged();
}

void Mesh::ReleaseData() {
    // Both counts are taken before the arrays are emptied. A second call reads back the stored
    // counts and so keeps them.
    releasedVertices_ = vertexCount();
    releasedIndices_ = indexCount();
    released_ = true;
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<Vector3>().swap(vertices);
    std::vector<Vector3>().swap(normals);
    std::vector<Vector2>().swap(uv);
    std::vector<Color>().swap(colors);
    std::vector<int>().swap(triangles);
}

void Mesh::Clear() {
    released_ = false;
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    triangles.clear();
    subMeshes.clear();
    bounds_ = {};
    MarkChanged();
}

}  // namespace Engine
