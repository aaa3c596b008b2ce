// A grid mesh as the terrain and the water build it: vertex (column j, row i) sits at j + i * Width.
#pragma once

#include <memory>
#include <vector>

#include "engine/math/vector.h"

namespace Engine {
class Mesh;
}

namespace Korvane {

class MeshData {
public:
    MeshData() : MeshData(0, 0) {}
    MeshData(int width, int length);

    int Width() const { return width; }
    int Length() const { return length; }

    std::vector<Engine::Vector3> vertices;
    std::vector<Engine::Vector2> uvs;
    // Three indices per triangle, two triangles per grid cell.
    std::vector<int> triangles;
    int triangle_index = 0;
    std::shared_ptr<Engine::Mesh> mesh;

    void AddTriangle(int a, int b, int c);
    // A new engine mesh from the arrays, with normals; kept in `mesh`.
    std::shared_ptr<Engine::Mesh> CreateMeshObject();
    // Replaces the vertices of `mesh` (made by CreateMeshObject) and recomputes its normals.
    void RefreshMesh(const std::vector<Engine::Vector3>& newVertices);

    Engine::Vector3 Vertex(int column, int row) const;
    // The vertex `xIndex` columns from the centre column, in row `yIndex` (tile space).
    Engine::Vector3 GetLinearVert(int xIndex, int yIndex) const;
    // A vertex beside the road on a random side and row (never the last row), at least 3 columns out
    // (tile space). Draws from the global random generator.
    Engine::Vector3 GetRandomVert(float distanceFromRoad) const;

private:
    int width;
    int length;
};

}  // namespace Korvane
