/*
 * Adds strips, walls and boxes to a mesh the caller owns, as separate quads whose texture
 * coordinates come from their position. Several calls may fill one mesh, since a quad's indices
 * start after the vertices already there. Finish comes last: it moves the mesh into shared
 * ownership and derives normals and bounds from the completed geometry.
 */
#include "game/content/road_meshes.h"

#include <algorithm>

namespace Korvane::RoadMeshes {

namespace {

// Texture space runs one unit per lane across and per five metres along, like the dash pattern.
constexpr float kUvAcross = 1.0f / 3.6f;
constexpr float kUvAlong = 1.0f / 5.0f;

void AddQuad(Engine::Mesh& mesh, Engine::Vector3 a, Engine::Vector3 b, Engine::Vector3 c, Engine::Vector3 d, bool flatUv) {
    const int first = static_cast<int>(mesh.vertices.size());
    for (Engine::Vector3 v : {a, b, c, d}) {
        mesh.vertices.push_back(v);
        mesh.uv.push_back(flatUv ? Engine::Vector2{v.x * kUvAcross, v.z * kUvAlong} : Engine::Vector2{v.z * kUvAlong, v.y});
    }
    mesh.triangles.insert(mesh.triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

}  // namespace

// `left` needs the smaller x and z0 must lie below z1, or the strip faces down. Neighbouring
// slices get their shared z from the same formula, so their ends meet: 0 to 25 m in 10 slices cuts
// at 2.5, 5.0 and so on.
void AddStrip(Engine::Mesh& mesh, const Edge& left, const Edge& right, float y, float z0, float z1, int slices) {
    slices = std::max(slices, 1);
    for (int i = 0; i < slices; ++i) {
        const float za = z0 + (z1 - z0) * static_cast<float>(i) / static_cast<float>(slices);
        const float zb = z0 + (z1 - z0) * static_cast<float>(i + 1) / static_cast<float>(slices);
        // Clockwise seen from above: near left, far left, far right, near right.
        AddQuad(mesh, {left(za), y, za}, {left(zb), y, zb}, {right(zb), y, zb}, {right(za), y, za}, true);
    }
}

// Winding decides the visible side, so the two branches list the same corners in opposite order;
// passing y0 above y1 would turn the wall round.
void AddWall(Engine::Mesh& mesh, const Edge& edge, float y0, float y1, float z0, float z1, int slices, bool facingRight) {
    slices = std::max(slices, 1);
    for (int i = 0; i < slices; ++i) {
        const float za = z0 + (z1 - z0) * static_cast<float>(i) / static_cast<float>(slices);
        const float zb = z0 + (z1 - z0) * static_cast<float>(i + 1) / static_cast<float>(slices);
        const float xa = edge(za), xb = edge(zb);
        if (facingRight)
            AddQuad(mesh, {xa, y0, za}, {xa, y1, za}, {xb, y1, zb}, {xb, y0, zb}, false);
        else
            AddQuad(mesh, {xb, y0, zb}, {xb, y1, zb}, {xa, y1, za}, {xa, y0, za}, false);
    }
}

// No bottom face is built, so the box is open from below.
void AddBox(Engine::Mesh& mesh, Engine::Vector3 center, Engine::Vector3 size) {
    const Engine::Vector3 h = size * 0.5f;
    auto p = [&](float x, float y, float z) { return center + Engine::Vector3{x * h.x, y * h.y, z * h.z}; };
    AddQuad(mesh, p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1), false);  // back
    AddQuad(mesh, p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), p(-1, -1, 1), false);      // front
    AddQuad(mesh, p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), p(-1, -1, -1), false);  // left
    AddQuad(mesh, p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1), false);      // right
    AddQuad(mesh, p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), true);       // top
}

std::shared_ptr<Engine::Mesh> Finish(Engine::Mesh&& mesh, std::string name) {
    auto out = std::make_shared<Engine::Mesh>(std::move(mesh));
    out->name = std::move(name);
    out->RecalculateNormals();
    out->RecalculateBounds();
    out->MarkChanged();
    return out;
}

// Smoothstep, flat at both ends: z = 6.25 of 25 gives t = 0.25 and a result of about 0.16. A
// length of zero or less counts as finished, which avoids the division.
float Taper(float z, float length) {
    if (length <= 0.0f) return 1.0f;
    const float t = std::clamp(z / length, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace Korvane::RoadMeshes
