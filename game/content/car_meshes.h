// Low-poly meshes of the car templates: boxes for body parts, prisms for wheels.
#pragma once

#include <memory>
#include <string>

#include "engine/math/vector.h"
#include "engine/render/mesh.h"

namespace Korvane::CarMeshes {

// An axis-aligned box of `size` around `center`, flat-shaded.
std::shared_ptr<Engine::Mesh> Box(std::string name, Engine::Vector3 size, Engine::Vector3 center = {});
// A wheel turning about the x axis: a prism of `sides` faces, centred on the origin.
std::shared_ptr<Engine::Mesh> Wheel(std::string name, float radius, float width, int sides);

}  // namespace Korvane::CarMeshes
