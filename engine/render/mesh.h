// Triangle meshes as data. Headless runs keep them as data; the renderer uploads them when it draws and then
// frees the arrays of meshes nothing reads again, keeping their counts, sub-meshes and bounds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace Engine {

// A range of a mesh's triangle indices drawn with one material.
struct SubMesh {
    int indexStart = 0;
    int indexCount = 0;
};

class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<int> triangles;  // three indices per triangle, clockwise seen from the front
    // Drawn with the renderer's materials in turn; empty means one sub-mesh of every triangle.
    std::vector<SubMesh> subMeshes;

    // Set by code that reads or edits the arrays after the mesh is first drawn.
    bool keepReadable = false;

    // Counts outlive ReleaseData, so ranges and draws still know the mesh's size.
    int vertexCount() const { return released_ ? releasedVertices_ : static_cast<int>(vertices.size()); }
    int indexCount() const { return released_ ? releasedIndices_ : static_cast<int>(triangles.size()); }
    bool released() const { return released_; }
    void ReleaseData();
    // The arrays were filled again with what was released.
    void MarkRestored() { released_ = false; }

    int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    // Clamped to the triangles there are, so a stale range never reads past them.
    SubMesh GetSubMesh(int index) const;
    // Appends `indices` as a new sub-mesh (the first call turns the whole mesh into sub-mesh 0).
    void AddSubMesh(const std::vector<int>& indices);

    // Smooth normals: each vertex gets the area-weighted sum of its triangles' normals.
    void RecalculateNormals();
    // The normals RecalculateNormals would set, leaving the mesh as it is.
    std::vector<Vector3> SmoothNormals() const;
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    void Clear();
    // Bumped by every change the renderer must re-upload.
    uint64_t version() const { return version_; }
    void MarkChanged() { ++version_; }

private:
    Bounds bounds_{};
    uint64_t version_ = 1;
    bool released_ = false;
    int releasedVertices_ = 0;
    int releasedIndices_ = 0;
};

}  // namespace Engine
