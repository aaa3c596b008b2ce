/*
 * Builds plain low-poly box and wheel meshes from code. Each shape appends quads or triangle fans
 * whose indices refer only to vertices they added themselves, then derives normals and bounds once
 * the geometry is complete. Every call returns a new mesh.
 */
#include "game/content/car_meshes.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace Korvane::CarMeshes {

namespace {

void AddQuad(Engine::Mesh& mesh, Engine::Vector3 a, Engine::Vector3 b, Engine::Vector3 c, Engine::Vector3 d) {
    // Read before the pushes, so the six indices point at this quad's own vertices: in a mesh that
    // already holds 4, they are 4, 5, 6 and 4, 6, 7.
    const int first = static_cast<int>(mesh.vertices.size());
    for (Engine::Vector3 v : {a, b, c, d}) mesh.vertices.push_back(v);
    mesh.uv.insert(mesh.uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh.triangles.insert(mesh.triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

// Has to run after the last triangle, because normals and bounds are computed from the geometry
// present at that moment.
void Finish(Engine::Mesh& mesh) {
    mesh.RecalculateNormals();
    mesh.RecalculateBounds();
    mesh.MarkChanged();
}

}  // namespace

std::shared_ptr<Engine::Mesh> Box(std::string name, Engine::Vector3 size, Engine::Vector3 center) {
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->name = std::move(name);
    const Engine::Vector3 h = size * 0.5f;
    auto p = [&](float x, float y, float z) { return center + Engine::Vector3{x * h.x, y * h.y, z * h.z}; };
    // Each face on its own vertices, wound clockwise seen from outside, so the normals stay flat.
    AddQuad(*mesh, p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1));  // back
    AddQuad(*mesh, p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), p(-1, -1, 1));      // front
    AddQuad(*mesh, p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), p(-1, -1, -1));  // left
    AddQuad(*mesh, p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1));      // right
    AddQuad(*mesh, p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1));      // top
    AddQuad(*mesh, p(-1, -1, 1), p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1));  // bottom
    Finish(*mesh);
    return mesh;
}

std::shared_ptr<Engine::Mesh> Wheel(std::string name, float radius, float width, int sides) {
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->name = std::move(name);
    const float half = width * 0.5f;
    // Point 0 is at y = radius and the angle grows towards +z. With 12 sides each step is 30
    // degrees and point 12 falls back on point 0, which closes the ring.
    auto rim = [&](int i, float x) {
        const float angle = 2.0f * Engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(sides);
        return Engine::Vector3{x, radius * std::cos(angle), radius * std::sin(angle)};
    };
    for (int i = 0; i < sides; ++i) AddQuad(*mesh, rim(i, -half), rim(i + 1, -half), rim(i + 1, half), rim(i, half));
    // Caps as fans around a centre vertex.
    for (float x : {-half, half}) {
        const int centre = static_cast<int>(mesh->vertices.size());
        mesh->vertices.push_back({x, 0, 0});
        mesh->uv.push_back({0.5f, 0.5f});
        for (int i = 0; i <= sides; ++i) {
            mesh->vertices.push_back(rim(i, x));
            mesh->uv.push_back({0.5f, 0.5f});
        }
        for (int i = 0; i < sides; ++i) {
            const int a = centre + 1 + i, b = centre + 2 + i;
            // The caps face opposite ways, so the corner order is swapped on the -x side to keep
            // both turned outwards.
            if (x < 0)
                mesh->triangles.insert(mesh->triangles.end(), {centre, b, a});
            else
                mesh->triangles.insert(mesh->triangles.end(), {centre, a, b});
        }
    }
    Finish(*mesh);
    return mesh;
}

}  // namespace Korvane::CarMeshes
