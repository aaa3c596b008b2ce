// Low-poly, flat-shaded shapes for the roadside props, city blocks and farm blocks, merged into one mesh
// per material so a prop stays a handful of objects.
#pragma once

#include <memory>
#include <string>

#include "engine/math/vector.h"
#include "engine/render/mesh.h"

namespace Korvane {

class SceneryMeshBuilder {
public:
    // An axis-aligned box of `size` around `center`.
    SceneryMeshBuilder& Box(Engine::Vector3 center, Engine::Vector3 size);
    // An upright prism or frustum of `sides` faces standing on `base`; a top radius of 0 makes a cone.
    SceneryMeshBuilder& Prism(Engine::Vector3 base, float bottomRadius, float topRadius, float height, int sides);
    // A roof ridge running along z: a triangular prism of `width` (x) by `length` (z), `height` tall, on `base`.
    SceneryMeshBuilder& GableRoof(Engine::Vector3 base, float width, float length, float height);
    // A lumpy boulder filling roughly `size` around `center`; `seed` picks its shape.
    SceneryMeshBuilder& Rock(Engine::Vector3 center, Engine::Vector3 size, unsigned seed);
    // A long thin box from `from` to `to` (both on its axis), `thickness` square.
    SceneryMeshBuilder& Beam(Engine::Vector3 from, Engine::Vector3 to, float thickness);

    bool Empty() const { return mesh->vertices.empty(); }
    // The finished mesh with normals and bounds; the builder starts over.
    std::shared_ptr<Engine::Mesh> Build(std::string name);

private:
    // Winds the triangle so it faces away from `inside`, then adds it on its own three vertices.
    void Triangle(Engine::Vector3 a, Engine::Vector3 b, Engine::Vector3 c, Engine::Vector3 inside);
    void Quad(Engine::Vector3 a, Engine::Vector3 b, Engine::Vector3 c, Engine::Vector3 d, Engine::Vector3 inside);

    std::shared_ptr<Engine::Mesh> mesh = std::make_shared<Engine::Mesh>();
};

}  // namespace Korvane
