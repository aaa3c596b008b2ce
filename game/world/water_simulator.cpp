/*
 * Builds a grid centred on its object and moves its vertices up and down with layered noise. Start
 * makes the vertices, triangles and engine mesh once; FixedUpdate then drifts the noise offset and
 * rewrites the heights, and Update hands the vertices to the mesh. The vertex array is flat, row
 * by row, while the height map is indexed column first.
 */
#include "game/world/water_simulator.h"

#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace Korvane {

// Adds up the octave amplitudes, each the previous one times persistance: the defaults give 1 +
// 0.5 + 0.25 + 0.125 = 1.875. The scale's sign is dropped, since a negative one only turns the
// waves over.
float WaterSimulator::MaxWaveHeight() const {
    float amplitude = 1.0f;
    float sum = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude;
        amplitude *= persistance;
    }
    return sum * std::fabs(noise_effect_scale);
}

void WaterSimulator::GenerateHeightMap() {
    height_map = Noise::GenerateNoiseMap(mesh_width, mesh_height, seed, scale, octaves, persistance, lacunarity, offset);
}

void WaterSimulator::EnsureRenderer() {
    Engine::GameObject* go = gameObject();
    if (!go->GetComponent<Engine::MeshFilter>()) go->AddComponent<Engine::MeshFilter>();
    if (!go->GetComponent<Engine::MeshRenderer>()) go->AddComponent<Engine::MeshRenderer>();
}

void WaterSimulator::Start() {
    // A single row or column has no quad to draw.
    if (mesh_width < 2 || mesh_height < 2) {
        Engine::Log::Error("WaterSimulator on \"" + gameObject()->name() + "\": the grid needs at least 2 x 2 vertices; using 10 x 10");
        mesh_width = mesh_height = 10;
    }
    GenerateHeightMap();
    const int W = mesh_width;
    generated_mesh_data = MeshData(W, mesh_height);
    for (int i = 0; i < mesh_height; ++i) {
        for (int j = 0; j < W; ++j) {
            const int n = j + i * W;
            // Centres the grid: 10 columns put x at -4.5 to 4.5, and 10 rows run z from 4.5 down
            // to -4.5.
            generated_mesh_data.vertices[static_cast<size_t>(n)] = {
                static_cast<float>(j) - static_cast<float>(W - 1) * 0.5f, height_map[static_cast<size_t>(j)][static_cast<size_t>(i)],
                static_cast<float>(mesh_height - 1) * 0.5f - static_cast<float>(i)};
            generated_mesh_data.uvs[static_cast<size_t>(n)] = {static_cast<float>(j) / static_cast<float>(W),
                                                                static_cast<float>(i) / static_cast<float>(mesh_height)};
            // The last column and row start no quad, so 10 x 10 vertices make 81 quads.
            if (j < W - 1 && i < mesh_height - 1) {
                // Both triangles share the diagonal and wind the same way: with W = 10, vertex 0
                // gives (0, 11, 10) and (11, 0, 1).
                generated_mesh_data.AddTriangle(n, n + W + 1, n + W);
                generated_mesh_data.AddTriangle(n + W + 1, n, n + 1);
            }
        }
    }
    EnsureRenderer();
    GetComponent<Engine::MeshFilter>()->mesh = generated_mesh_data.CreateMeshObject();
    // Waves lit by a shadow map only flicker; the surface receives shadows but casts none.
    auto* renderer = GetComponent<Engine::MeshRenderer>();
    renderer->castShadows = false;
    if (mesh_material) renderer->SetMaterial(mesh_material);
}

void WaterSimulator::FixedUpdate() {
    // Advances ahead of the early return, so the drift goes on while the heights stand still.
    offset += noise_direction * Engine::Time::deltaTime();
    // Headless nobody sees the waves, and a surface of noise every step is most of a farm-road frame.
    if (!applyNoiseEffect || generated_mesh_data.vertices.empty() || Engine::Application::isHeadless()) return;
    GenerateHeightMap();
    for (int i = 0; i < mesh_height; ++i)
        for (int j = 0; j < mesh_width; ++j)
            generated_mesh_data.vertices[static_cast<size_t>(j + i * mesh_width)].y =
                height_map[static_cast<size_t>(j)][static_cast<size_t>(i)] * noise_effect_scale;
}

void WaterSimulator::Update() {
    // The mesh is empty until Start has built it.
    if (!generated_mesh_data.mesh || Engine::Application::isHeadless()) return;
    generated_mesh_data.RefreshMesh(generated_mesh_data.vertices);
}

}  // namespace Korvane
