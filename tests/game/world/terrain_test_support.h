// Shared by the terrain and environment tests: an empty active scene, a seeded global random generator,
// prop templates and hand-made tiles.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "game/world/environment_prop.h"
#include "game/world/mesh_data.h"
#include "game/world/terrain_tile.h"
#include "tests/game/game_test.h"

namespace Korvane::WorldTest {

class WorldFixture : public Testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Engine::Log::ClearErrors();
        Engine::Random::Global().Seed(20240607);
    }

    // An empty template registered as "Environment Props/<name>".
    static Engine::GameObject* RegisterProp(const std::string& name) {
        Engine::GameObject* templ = Engine::GameObject::CreateTemplate(name);
        Engine::Resources::RegisterTemplate(kEnvironmentPropsFolder + name, templ);
        return templ;
    }

    // A flat width x length tile whose vertex (j, i) sits at (j, 0, -i) in tile space, placed at `position`.
    static TerrainTile* MakeTile(int width = 10, int length = 10, Engine::Vector3 position = {100, 2, 50}) {
        MeshData data(width, length);
        for (int i = 0; i < length; ++i)
            for (int j = 0; j < width; ++j)
                data.vertices[static_cast<size_t>(j + i * width)] = {static_cast<float>(j), 0, -static_cast<float>(i)};
        Engine::GameObject* go = Engine::GameObject::Create("Terrain Tile");
        go->transform()->SetPosition(position);
        auto* tile = go->AddComponent<TerrainTile>();
        tile->Initialize(data, nullptr);
        return tile;
    }

    // Sends every prop on the tile back to its pool.
    static void ReturnProps(TerrainTile* tile) {
        for (auto& prop : tile->Props())
            if (prop) prop->SetActive(false);
        tile->Props().clear();
    }

    static void EndFrame() { Engine::Runtime::Step(1.0 / 50.0); }
};

}  // namespace Korvane::WorldTest
