// One desert tile: its grid mesh and the roadside props placed on it.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/world/mesh_data.h"

namespace Engine {
class GameObject;
class Material;
}

namespace Korvane {

class TerrainTile final : public Engine::Behaviour {
    ENGINE_COMPONENT(TerrainTile)
public:
    const MeshData& GetMeshData() const { return meshData; }
    // Props on this tile; they go back to their pools when the tile is removed.
    std::vector<Engine::Ref<Engine::GameObject>>& Props() { return props; }
    const std::vector<Engine::Ref<Engine::GameObject>>& Props() const { return props; }

    // Builds the engine mesh from `data` and hands it with `material` to the tile's filter and renderer.
    void Initialize(MeshData data, std::shared_ptr<Engine::Material> material);
    // Returns the props to their pools and destroys the tile's object.
    void Destroy();

    void Awake() override;

private:
    void EnsureRenderComponents();

    MeshData meshData;
    std::vector<Engine::Ref<Engine::GameObject>> props;
};

}  // namespace Korvane
