/*
 * Builds simple convex solids as loose triangles that pile up in one mesh. Each shape method works
 * out its corners and passes them, with a point inside the solid, to Triangle or through Quad.
 * Triangle settles the winding and texture coordinates, so shapes need not care which way round
 * they list a face. Shapes return the builder for chaining, and Build hands over the mesh and
 * leaves an empty one behind.
 */
#include "game/content/scenery_meshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/core/random.h"
#include "engine/math/mathf.h"

namespace Korvane {

using Engine::Vector3;

void SceneryMeshBuilder::Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 inside) {
    // Front faces are clockwise: their cross product points outwards.
    const Vector3 face = Vector3::Cross(b - a, c - a);
    // The sign tells which side of the face's plane `inside` lies on, so any point behind the
    // plane will do. A point in the plane gives 0 and the order stays as passed.
    if (Vector3::Dot(face, (a + b + c) / 3.0f - inside) < 0.0f) std::swap(b, c);
    // Taken before the insert, so it indexes the first of the three new vertices. Corners are
    // never shared, which keeps the normals of neighbouring faces apart.
    const int first = static_cast<int>(mesh->vertices.size());
    mesh->vertices.insert(mesh->vertices.end(), {a, b, c});
    // Planar texture space in metres, projected along the face's main axis, so grain keeps its size on
    // every wall and field whatever its shape.
    const Vector3 n = Vector3::Cross(b - a, c - a);
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    auto planar = [&](Vector3 p) {
        if (ay >= ax && ay >= az) return Engine::Vector2{p.x, p.z};
        return ax >= az ? Engine::Vector2{p.z, p.y} : Engine::Vector2{p.x, p.y};
    };
    mesh->uv.insert(mesh->uv.end(), {planar(a), planar(b), planar(c)});
    mesh->triangles.insert(mesh->triangles.end(), {first, first + 1, first + 2});
}

// Corners must run round the outline, because the split is along a to c. Each half is wound on its
// own.
void SceneryMeshBuilder::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 inside) {
    Triangle(a, b, c, inside);
    Triangle(a, c, d, inside);
}

SceneryMeshBuilder& SceneryMeshBuilder::Box(Vector3 center, Vector3 size) {
    const Vector3 h = size * 0.5f;
    // Maps signs to corners: (-1, 1, -1) is left, top, back of `center` by half the size on each
    // axis.
    auto p = [&](float x, float y, float z) { return center + Vector3{x * h.x, y * h.y, z * h.z}; };
    Quad(p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1), center);
    Quad(p(-1, -1, 1), p(-1, 1, 1), p(1, 1, 1), p(1, -1, 1), center);
    Quad(p(-1, -1, -1), p(-1, 1, -1), p(-1, 1, 1), p(-1, -1, 1), center);
    Quad(p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1), center);
    Quad(p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), center);
    Quad(p(-1, -1, -1), p(-1, -1, 1), p(1, -1, 1), p(1, -1, -1), center);
    return *this;
}

// With 6 sides a frustum gets 24 triangles (two for the wall, one for each cap per side) and a
// cone 12. The height must not be 0, or `inside` falls in the plane of the caps.
SceneryMeshBuilder& SceneryMeshBuilder::Prism(Vector3 base, float bottomRadius, float topRadius, float height, int sides) {
    sides = std::max(sides, 3);
    const Vector3 inside = base + Vector3{0, height * 0.5f, 0};
    const Vector3 top = base + Vector3{0, height, 0};
    auto ring = [&](int i, float radius, float y) {
        const float angle = 2.0f * Engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(sides);
        return base + Vector3{radius * std::cos(angle), y, radius * std::sin(angle)};
    };
    for (int i = 0; i < sides; ++i) {
        const Vector3 b0 = ring(i, bottomRadius, 0), b1 = ring(i + 1, bottomRadius, 0);
        if (topRadius > 0.0f) {
            Quad(b0, ring(i, topRadius, height), ring(i + 1, topRadius, height), b1, inside);
            Triangle(top, ring(i, topRadius, height), ring(i + 1, topRadius, height), inside);
        } else {
            Triangle(b0, top, b1, inside);
        }
        Triangle(base, b0, b1, inside);
    }
    return *this;
}

SceneryMeshBuilder& SceneryMeshBuilder::GableRoof(Vector3 base, float width, float length, float height) {
    const float hx = width * 0.5f, hz = length * 0.5f;
    // At 0.3 of the height the roof is still 70 % of its full width, so this point lies behind all
    // five faces.
    const Vector3 inside = base + Vector3{0, height * 0.3f, 0};
    const Vector3 l0 = base + Vector3{-hx, 0, -hz}, l1 = base + Vector3{-hx, 0, hz};
    const Vector3 r0 = base + Vector3{hx, 0, -hz}, r1 = base + Vector3{hx, 0, hz};
    const Vector3 t0 = base + Vector3{0, height, -hz}, t1 = base + Vector3{0, height, hz};
    Quad(l0, t0, t1, l1, inside);
    Quad(r0, r1, t1, t0, inside);
    Triangle(l0, t0, r0, inside);
    Triangle(l1, t1, r1, inside);
    Quad(l0, l1, r1, r0, inside);
    return *this;
}

// Makes 12 triangles: a ring of six corners joined to a top and a bottom point. Braced values are
// evaluated left to right, so the draws come in a fixed order, and adding or moving one changes
// the rock that a seed gives.
SceneryMeshBuilder& SceneryMeshBuilder::Rock(Vector3 center, Vector3 size, unsigned seed) {
    // A squashed octahedron with its corners pushed about: convex enough to wind by its centre.
    Engine::Random random(seed);
    const Vector3 h = size * 0.5f;
    auto jitter = [&](Vector3 v) {
        return center + Vector3{v.x * h.x * random.Range(0.7f, 1.0f), v.y * h.y * random.Range(0.7f, 1.0f),
                                v.z * h.z * random.Range(0.7f, 1.0f)};
    };
    const Vector3 top = jitter({random.Range(-0.3f, 0.3f), 1, random.Range(-0.3f, 0.3f)});
    // The underside is flatter than the top: for a height of 2 it sits 0.4 below the centre, while
    // the top is 0.7 to 1.0 above.
    const Vector3 bottom = center + Vector3{0, -h.y * 0.4f, 0};
    std::array<Vector3, 6> waist{};
    for (int i = 0; i < 6; ++i) {
        // Corners are about 1.05 radians apart and move by at most 0.3 each, so they cannot swap
        // places round the ring.
        const float angle = 2.0f * Engine::Mathf::PI * static_cast<float>(i) / 6.0f + random.Range(-0.3f, 0.3f);
        waist[static_cast<size_t>(i)] = jitter({std::cos(angle), random.Range(-0.2f, 0.3f), std::sin(angle)});
    }
    for (size_t i = 0; i < waist.size(); ++i) {
        const Vector3 a = waist[i], b = waist[(i + 1) % waist.size()];
        Triangle(top, a, b, center);
        Triangle(bottom, a, b, center);
    }
    return *this;
}

SceneryMeshBuilder& SceneryMeshBuilder::Beam(Vector3 from, Vector3 to, float thickness) {
    const Vector3 center = (from + to) * 0.5f;
    const Vector3 d = to - from;
    Box(center, {std::max(std::abs(d.x), thickness), std::max(std::abs(d.y), thickness), std::max(std::abs(d.z), thickness)});
    return *this;
}

std::shared_ptr<Engine::Mesh> SceneryMeshBuilder::Build(std::string name) {
    auto built = std::move(mesh);
    // The move leaves `mesh` null, and Triangle and Empty dereference it, so a new one must take
    // its place before the builder is used again.
    mesh = std::make_shared<Engine::Mesh>();
    built->name = std::move(name);
    built->RecalculateNormals();
    built->RecalculateBounds();
    return built;
}

}  // namespace Korvane
