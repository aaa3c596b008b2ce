/*
 * Holds a grid of vertices with its triangle indices and hands them to an engine mesh. The
 * constructor sizes the arrays and AddTriangle fills in the indices; once vertices and triangles
 * are complete, CreateMeshObject copies them into a mesh, and RefreshMesh can move its vertices
 * later. The lookup methods read the vertices array, so they follow a refresh too.
 */
#include "game/world/mesh_data.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/math/mathf.h"
#include "engine/render/mesh.h"

namespace Korvane {

MeshData::MeshData(int width, int length) : width(std::max(width, 0)), length(std::max(length, 0)) {
    const size_t count = static_cast<size_t>(this->width) * static_cast<size_t>(this->length);
    vertices.resize(count);
    uvs.resize(count);
    // A 4 x 3 grid has 3 x 2 cells and needs (6 * 4 - 6) * 2 = 36 indices. A side of 0 or 1 has no
    // cells, and the test keeps a negative factor from becoming a huge size.
    if (this->width > 1 && this->length > 1)
        triangles.resize(static_cast<size_t>(6 * this->width - 6) * static_cast<size_t>(this->length - 1));
}

void MeshData::AddTriangle(int a, int b, int c) {
    // triangle_index counts indices written, not triangles; a triangle that does not fit is
    // dropped whole.
    if (triangle_index + 3 > static_cast<int>(triangles.size())) {
        Engine::Log::Error("MeshData: more triangles added than the grid has cells for");
        return;
    }
    triangles[static_cast<size_t>(triangle_index)] = a;
    triangles[static_cast<size_t>(triangle_index) + 1] = b;
    triangles[static_cast<size_t>(triangle_index) + 2] = c;
    triangle_index += 3;
}

std::shared_ptr<Engine::Mesh> MeshData::CreateMeshObject() {
    mesh = std::make_shared<Engine::Mesh>();
    // RefreshMesh moves the vertices of a mesh already drawn.
    mesh->keepReadable = true;
    mesh->vertices = vertices;
    mesh->triangles = triangles;
    mesh->uv = uvs;
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

void MeshData::RefreshMesh(const std::vector<Engine::Vector3>& newVertices) {
    // Triangles and uvs stay as they were, so the new vertices must keep the old count and order.
    vertices = newVertices;
    if (!mesh) {
        Engine::Log::Error("MeshData: RefreshMesh before CreateMeshObject; the vertices wait for the mesh");
        return;
    }
    mesh->vertices = newVertices;
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
}

Engine::Vector3 MeshData::Vertex(int column, int row) const {
    if (column < 0 || column >= width || row < 0 || row >= length) {
        Engine::Log::Error("MeshData: vertex (" + std::to_string(column) + ", " + std::to_string(row) + ") is outside the " +
                           std::to_string(width) + " x " + std::to_string(length) + " grid");
        return Engine::Vector3::zero();
    }
    return vertices[static_cast<size_t>(column + row * width)];
}

Engine::Vector3 MeshData::GetLinearVert(int xIndex, int yIndex) const {
    // A line set wider than the tile stays on its outermost column.
    const int column = std::clamp(xIndex + width / 2, 0, width - 1);
    return Vertex(column, yIndex);
}

Engine::Vector3 MeshData::GetRandomVert(float distanceFromRoad) const {
    Engine::Random& random = Engine::Random::Global();
    const int a = random.Range(width / 4, width / 2);
    // With Width 20, a is 5 to 9. A distance of 0.3 gives 1.5 to 2.7, raised to 3; a distance of 2
    // gives 10 to 18, held at 10.
    const int d = static_cast<int>(Engine::Mathf::Clamp(a * distanceFromRoad, 3.0f, static_cast<float>(width / 2)));
    const int side = random.Range(0, 2) == 0 ? -1 : 1;
    const int row = random.Range(0, length - 1);
    // On an even width the right edge is one column short of the left: d = Width / 2 would step off the grid.
    const int column = std::clamp(width / 2 + side * d, 0, width - 1);
    return Vertex(column, row);
}

}  // namespace Korvane
