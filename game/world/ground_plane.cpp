/*
 * Builds a flat square and keeps it beneath the main camera. Create assembles the mesh, material
 * and components, and LateUpdate then shifts the object in x and z while its height stays as set.
 */
#include "game/world/ground_plane.h"

#include <cmath>
#include <memory>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"

namespace Korvane {

void GroundPlane::LateUpdate() {
    const Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return;
    const Engine::Vector3 eye = camera->transform()->position();
    Engine::Vector3 p = transform()->position();
    // Rounds to the nearest multiple of step: with step 50, an eye at x = 130 gives 2.6, rounded
    // to 3, so the plane sits at 150. It is off centre by at most half a step on each axis.
    p.x = std::round(eye.x / step) * step;
    p.z = std::round(eye.z / step) * step;
    transform()->SetPosition(p);
}

Engine::GameObject* GroundPlane::Create(Engine::Scene& scene, Engine::Color color, float size, float y) {
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->name = "Ground";
    const float h = size * 0.5f;
    mesh->vertices = {{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};  // clockwise seen from above
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();

    auto material = std::make_shared<Engine::Material>();
    material->name = "Ground";
    material->color = color;
    material->smoothness = 0.05f;

    Engine::GameObject* ground = Engine::GameObject::Create("Ground", &scene);
    ground->transform()->SetPosition({0, y, 0});
    ground->AddComponent<Engine::MeshFilter>()->mesh = std::move(mesh);
    ground->AddComponent<Engine::MeshRenderer>()->materials = {std::move(material)};
    ground->AddComponent<GroundPlane>();
    return ground;
}

}  // namespace Korvane
