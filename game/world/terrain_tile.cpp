/*
 * Gives a desert tile's object a mesh filter and a renderer, fills them from generated mesh data,
 * and takes the tile down again.
 */
#include "game/world/terrain_tile.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"

namespace Korvane {

void TerrainTile::Awake() { EnsureRenderComponents(); }

void TerrainTile::EnsureRenderComponents() {
    Engine::GameObject* go = gameObject();
    if (!go->GetComponent<Engine::MeshFilter>()) go->AddComponent<Engine::MeshFilter>();
    if (!go->GetComponent<Engine::MeshRenderer>()) go->AddComponent<Engine::MeshRenderer>();
}

void TerrainTile::Initialize(MeshData data, std::shared_ptr<Engine::Material> material) {
    // Repeats the check made in Awake, so both lookups below find a component whichever of the two
    // runs first.
    EnsureRenderComponents();
    meshData = std::move(data);
    GetComponent<Engine::MeshFilter>()->mesh = meshData.CreateMeshObject();
    GetComponent<Engine::MeshRenderer>()->SetMaterial(std::move(material));
}

void TerrainTile::Destroy() {
    // Props are switched off, not destroyed with the tile; references already empty are skipped.
    for (auto& prop : props)
        if (prop) prop->SetActive(false);
    props.clear();
    Engine::Object::Destroy(gameObject());
}

}  // namespace Korvane
