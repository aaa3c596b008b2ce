// Components that put meshes in the world: the mesh it shows, and the materials it is drawn with.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace Engine {

class MeshFilter final : public Component {
    ENGINE_COMPONENT(MeshFilter)
public:
    // Shared between copies made by Instantiate, like a mesh asset; SetMesh with a new mesh to change one copy.
    std::shared_ptr<Mesh> mesh;
};

class MeshRenderer final : public Component {
    ENGINE_COMPONENT(MeshRenderer)
public:
    bool enabled = true;
    bool castShadows = true;
    // One material per sub-mesh; shared between copies until replaced.
    std::vector<std::shared_ptr<Material>> materials;

    std::shared_ptr<Material> material() const { return materials.empty() ? nullptr : materials.front(); }
    void SetMaterial(std::shared_ptr<Material> m) {
        if (materials.empty())
            materials.push_back(std::move(m));
        else
            materials.front() = std::move(m);
    }
};

}  // namespace Engine
