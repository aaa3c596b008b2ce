/*
 * Builds meshes by sweeping an outline along z or a profile round the x axis, and by appending
 * turned boxes. Vertices go in through Add and faces through Quad or Triangle, which drop slivers
 * and pick the winding from a point inside the shape, so callers need not track the direction of
 * the corners. Loft and Lathe complete their mesh with Finish unless the input is too small to
 * build from; a mesh extended with AddBox needs Finish after the last box.
 */
#include "game/content/mesh_shapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/math/mathf.h"

namespace Korvane::MeshShapes {

namespace {

using Engine::Vector2;
using Engine::Vector3;

// Adds the triangle wound so that its front faces away from `inside`; slivers with no area are left out.
void Triangle(Engine::Mesh& mesh, int a, int b, int c, Vector3 inside) {
    const Vector3 va = mesh.vertices[static_cast<size_t>(a)], vb = mesh.vertices[static_cast<size_t>(b)],
                  vc = mesh.vertices[static_cast<size_t>(c)];
    const Vector3 face = Vector3::Cross(vb - va, vc - va);
    // The cross product is as long as twice the area, so this drops areas below about 5e-7. It
    // lets callers repeat a section or profile point, whose joining quads collapse, without
    // special handling.
    if (face.SqrMagnitude() < 1e-12f) return;
    if (Vector3::Dot(face, (va + vb + vc) / 3.0f - inside) < 0.0f) std::swap(b, c);
    mesh.triangles.insert(mesh.triangles.end(), {a, b, c});
}

// The corners run round the quad in either direction. When one edge has shrunk to a point, one
// half is dropped and the other still gets its triangle.
void Quad(Engine::Mesh& mesh, int a, int b, int c, int d, Vector3 inside) {
    Triangle(mesh, a, b, c, inside);
    Triangle(mesh, a, c, d, inside);
}

// Position and UV are pushed together so both arrays stay the same length; the result is the index
// that triangles use.
int Add(Engine::Mesh& mesh, Vector3 position, Vector2 uv) {
    mesh.vertices.push_back(position);
    mesh.uv.push_back(uv);
    return static_cast<int>(mesh.vertices.size()) - 1;
}

// A point of the rounded outline: (x, y) with x in [-1, 1] and y in [0, 1] from bottom to top.
Vector2 Outline(int i, int points, float exponent) {
    // Starts at -90 degrees, so point 0 is the bottom centre and a quarter of the way round lies x
    // = 1, y = 0.5.
    const float angle = -Engine::Mathf::PI * 0.5f + 2.0f * Engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(points);
    const float c = std::cos(angle), s = std::sin(angle);
    // The power is taken of the absolute value, since a negative base with a fractional exponent
    // gives NaN, and the sign is put back after. With exponent 0.5 the 45-degree point moves from
    // 0.71 to 0.84, towards the corner.
    const float x = std::copysign(std::pow(std::abs(c), exponent), c);
    const float y = std::copysign(std::pow(std::abs(s), exponent), s);
    return {x, (y + 1.0f) * 0.5f};
}

Vector3 OnSection(const Section& s, Vector2 outline) {
    const float halfWidth = s.bottomHalfWidth + (s.topHalfWidth - s.bottomHalfWidth) * outline.y;
    return {outline.x * halfWidth, s.bottom + (s.top - s.bottom) * outline.y, s.z};
}

// Fans triangles from the centre to a ring of its own vertices, so the flat end shares no normals
// with the skin. `inward` is the z direction into the body: 1 for the first section, -1 for the
// last.
void Cap(Engine::Mesh& mesh, const Section& s, const std::vector<Vector2>& outline, float inward) {
    const Vector3 centre{0, (s.bottom + s.top) * 0.5f, s.z};
    const float width = std::max(s.bottomHalfWidth, s.topHalfWidth);
    auto uvOf = [&](Vector3 p) {
        // A section without width or height gets the middle of the texture instead of a division
        // by zero.
        return Vector2{width > 0 ? 0.5f + p.x / (2.0f * width) : 0.5f, s.top > s.bottom ? (p.y - s.bottom) / (s.top - s.bottom) : 0.5f};
    };
    const int first = Add(mesh, centre, {0.5f, 0.5f});
    for (const Vector2& o : outline) {
        const Vector3 p = OnSection(s, o);
        Add(mesh, p, uvOf(p));
    }
    const Vector3 inside = centre + Vector3{0, 0, inward};
    const int n = static_cast<int>(outline.size());
    for (int i = 0; i < n; ++i) Triangle(mesh, first, first + 1 + i, first + 1 + (i + 1) % n, inside);
}

}  // namespace

std::shared_ptr<Engine::Mesh> Loft(std::string name, const std::vector<Section>& sections, float squareness, int ringPoints) {
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->name = std::move(name);
    if (sections.size() < 2 || ringPoints < 3) return mesh;
    // Squareness 2 gives exponent 1 and 4 gives 0.5; values below 1 count as 1, which caps the
    // exponent at 2.
    const float exponent = 2.0f / std::max(squareness, 1.0f);
    std::vector<Vector2> outline;
    for (int i = 0; i < ringPoints; ++i) outline.push_back(Outline(i, ringPoints, exponent));

    const float zFirst = sections.front().z, zLast = sections.back().z;
    const float zSpan = zLast > zFirst ? zLast - zFirst : 1.0f;
    const int ring = ringPoints + 1;  // the seam along the bottom centre gets a vertex on both sides
    for (const Section& s : sections)
        for (int i = 0; i <= ringPoints; ++i)
            Add(*mesh, OnSection(s, outline[static_cast<size_t>(i % ringPoints)]),
                {static_cast<float>(i) / static_cast<float>(ringPoints), (s.z - zFirst) / zSpan});
    // Section k starts at vertex k * ring, 29 apart with the default 28 points. Neighbouring bands
    // share a ring, while a repeated section has two rings with no triangles between them, which
    // makes the crease.
    for (size_t k = 0; k + 1 < sections.size(); ++k) {
        const Section& a = sections[k];
        const Section& b = sections[k + 1];
        const Vector3 inside{0, (a.bottom + a.top + b.bottom + b.top) * 0.25f, (a.z + b.z) * 0.5f};
        const int base = static_cast<int>(k) * ring;
        for (int i = 0; i < ringPoints; ++i)
            Quad(*mesh, base + i, base + i + 1, base + ring + i + 1, base + ring + i, inside);
    }
    Cap(*mesh, sections.front(), outline, 1.0f);
    Cap(*mesh, sections.back(), outline, -1.0f);
    Finish(*mesh);
    return mesh;
}

std::shared_ptr<Engine::Mesh> Lathe(std::string name, const std::vector<ProfilePoint>& profile, int sides) {
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->name = std::move(name);
    if (profile.size() < 3 || sides < 3) return mesh;
    // The mean of the profile points stands for the inner side, so each edge of the profile has to
    // face away from it.
    ProfilePoint centroid;
    for (const ProfilePoint& p : profile) {
        centroid.x += p.x / static_cast<float>(profile.size());
        centroid.radius += p.radius / static_cast<float>(profile.size());
    }
    // Repeating the first point gives the closing edge a ring of its own with v = 1, where the
    // first ring has v = 0.
    std::vector<ProfilePoint> closed = profile;
    closed.push_back(profile.front());
    std::vector<float> along{0.0f};
    for (size_t j = 1; j < closed.size(); ++j)
        along.push_back(along.back() + std::hypot(closed[j].x - closed[j - 1].x, closed[j].radius - closed[j - 1].radius));
    const float length = along.back() > 0 ? along.back() : 1.0f;

    auto angleOf = [&](float i) { return 2.0f * Engine::Mathf::PI * i / static_cast<float>(sides); };
    const int ring = sides + 1;
    for (size_t j = 0; j < closed.size(); ++j)
        for (int i = 0; i <= sides; ++i) {
            const float angle = angleOf(static_cast<float>(i));
            Add(*mesh, {closed[j].x, closed[j].radius * std::cos(angle), closed[j].radius * std::sin(angle)},
                {static_cast<float>(i) / static_cast<float>(sides), along[j] / length});
        }
    for (size_t j = 0; j + 1 < closed.size(); ++j) {
        const int base = static_cast<int>(j) * ring;
        for (int i = 0; i < sides; ++i) {
            // Half a step further is the middle of the quad: with 4 sides, quad 0 is judged at 45
            // degrees.
            const float angle = angleOf(static_cast<float>(i) + 0.5f);
            const Vector3 inside{centroid.x, centroid.radius * std::cos(angle), centroid.radius * std::sin(angle)};
            Quad(*mesh, base + i, base + i + 1, base + ring + i + 1, base + ring + i, inside);
        }
    }
    Finish(*mesh);
    return mesh;
}

// Each face gets four vertices of its own, 24 for a box, so the edges stay sharp. The winding is
// judged from `center`, so mirrored axes work too.
void AddBox(Engine::Mesh& mesh, Vector3 center, Vector3 halfX, Vector3 halfY, Vector3 halfZ) {
    auto corner = [&](float x, float y, float z) { return center + halfX * x + halfY * y + halfZ * z; };
    const float faces[6][4][3] = {
        {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}}, {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
        {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}, {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},
        {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},     {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},
    };
    const Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const auto& face : faces) {
        const int first = static_cast<int>(mesh.vertices.size());
        for (int i = 0; i < 4; ++i) Add(mesh, corner(face[i][0], face[i][1], face[i][2]), uvs[i]);
        Quad(mesh, first, first + 1, first + 2, first + 3, center);
    }
}

// Belongs after the last triangle, because normals and bounds are worked out from the mesh as it
// stands.
void Finish(Engine::Mesh& mesh) {
    mesh.RecalculateNormals();
    mesh.RecalculateBounds();
    mesh.MarkChanged();
}

}  // namespace Korvane::MeshShapes
