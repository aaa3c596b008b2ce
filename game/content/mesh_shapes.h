// Curved parts for the vehicle models: lofted bodies, lathed wheels and turned boxes. Every vertex gets a UV,
// so a texture can be laid on any part; shared ring vertices give smooth normals along a surface.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/render/mesh.h"

namespace Korvane::MeshShapes {

// One cross-section of a loft, across the car at `z`: a rounded box from `bottom` to `top`, as wide as
// `bottomHalfWidth` at its foot and `topHalfWidth` at its head.
struct Section {
    float z = 0;
    float bottomHalfWidth = 1;
    float topHalfWidth = 1;
    float bottom = 0;
    float top = 1;
};

// Lofts the sections, which must run in rising z, into a closed skin with flat caps at both ends.
// `squareness` is the exponent of the rounded outline: 2 an ellipse, higher towards a box. A repeated
// section makes a crease. UVs: u around the outline from the bottom centre, v along z.
std::shared_ptr<Engine::Mesh> Loft(std::string name, const std::vector<Section>& sections, float squareness, int ringPoints = 28);

// One point of a lathe profile: `x` along the axle, `radius` from it.
struct ProfilePoint {
    float x = 0;
    float radius = 0;
};

// Turns a closed profile (the last point joins the first) about the x axis. A repeated point makes a crease.
// UVs: u round the axle, v along the profile.
std::shared_ptr<Engine::Mesh> Lathe(std::string name, const std::vector<ProfilePoint>& profile, int sides);

// Appends a box with flat faces around `center`, its half extents along three axes (which need not be
// the world's, so a box can be turned).
void AddBox(Engine::Mesh& mesh, Engine::Vector3 center, Engine::Vector3 halfX, Engine::Vector3 halfY, Engine::Vector3 halfZ);

// Normals, bounds and a new version for a mesh filled by the calls above.
void Finish(Engine::Mesh& mesh);

}  // namespace Korvane::MeshShapes
