// Low-poly pieces of road geometry: flat strips between two edges that may drift sideways along the
// piece (lane tapers), walls along such an edge, and boxes. All in the segment's space: +z along the road.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/math/vector.h"
#include "engine/render/mesh.h"

namespace Korvane::RoadMeshes {

// The x of an edge at a distance z along the piece.
using Edge = std::function<float(float z)>;

// A flat strip facing up at height y between `left` and `right`, from z0 to z1, cut into `slices` quads.
void AddStrip(Engine::Mesh& mesh, const Edge& left, const Edge& right, float y, float z0, float z1, int slices);
// A vertical wall standing on `edge` from y0 to y1, facing +x when `facingRight`, else -x.
void AddWall(Engine::Mesh& mesh, const Edge& edge, float y0, float y1, float z0, float z1, int slices, bool facingRight);
// An axis-aligned box, each face on its own vertices.
void AddBox(Engine::Mesh& mesh, Engine::Vector3 center, Engine::Vector3 size);
// Normals and bounds; the mesh is ready to draw.
std::shared_ptr<Engine::Mesh> Finish(Engine::Mesh&& mesh, std::string name);

// Eased 0..1 over the piece, so a taper leaves and meets the straight edges without a kink.
float Taper(float z, float length);

}  // namespace Korvane::RoadMeshes
