/*
 * Builds the garage's 3D set from generated meshes and textures: floor, backdrop, turntable,
 * lights and cameras. The mesh helpers append to a mesh, MeshObject finishes it and puts it in the
 * scene, and BuildMenuStage runs the three building steps and returns the turntable and the main
 * camera. Sizes, the car's standing height and the camera positions depend on one another, so most
 * changes to one constant need a look at the others.
 */
#include "game/scenes/menu_stage.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/orbit_camera.h"
#include "engine/camera/post_process_layer.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/texture.h"
#include "game/cameras/menu_camera_controller.h"
#include "game/content/mesh_shapes.h"
#include "game/ui/drag_area_widget.h"

namespace Korvane {
namespace {

using Engine::Color;
using Engine::Vector3;

// Each segment spans 3.75 degrees, fine enough for the turntable's edge to look round up close.
constexpr int kSegments = 96;
constexpr float kTurntableRadius = 3.4f;
// Larger than the backdrop's radius, so the floor runs on past the wall and its own edge is hidden
// behind it.
constexpr float kFloorRadius = 40.0f;
constexpr float kBackdropRadius = 34.0f;
constexpr float kBackdropHeight = 22.0f;
// The car stands on the turntable's top.
constexpr float kTurntableTop = 0.07f;

// Zero degrees points along +z and 90 degrees along +x: radius 2 at 90 degrees gives (2, y, 0).
// The triangle order in AddDisc and AddBand relies on this direction of turning.
Vector3 OnCircle(float radius, float degrees, float y) {
    const float r = degrees * Engine::Mathf::Deg2Rad;
    return {std::sin(r) * radius, y, std::cos(r) * radius};
}

// A flat disc facing up, its uv in metres / cell.
void AddDisc(Engine::Mesh& mesh, float radius, float y, float cell) {
    // Indices count from the vertices already present, so a disc can be added to a mesh that holds
    // other shapes.
    const int centre = static_cast<int>(mesh.vertices.size());
    mesh.vertices.push_back({0, y, 0});
    mesh.uv.push_back({0, 0});
    // Makes one point more than there are segments. The last one repeats the first position, so
    // the triangles can use the next index without wrapping round.
    for (int i = 0; i <= kSegments; ++i) {
        const Vector3 p = OnCircle(radius, 360.0f * i / kSegments, y);
        mesh.vertices.push_back(p);
        mesh.uv.push_back({p.x / cell, p.z / cell});
    }
    // With the centre at index 0 the ring takes 1 to 97, and the last triangle is 0, 96, 97.
    for (int i = 0; i < kSegments; ++i) mesh.triangles.insert(mesh.triangles.end(), {centre, centre + 1 + i, centre + 2 + i});
}

// A band round the y axis from y0 to y1; `inward` faces the centre. v runs 0 at y0 to 1 at y1.
void AddBand(Engine::Mesh& mesh, float radius, float y0, float y1, bool inward) {
    // In the turntable mesh the disc comes first with 98 vertices, so the band starts at index 98.
    const int first = static_cast<int>(mesh.vertices.size());
    for (int i = 0; i <= kSegments; ++i) {
        const float degrees = 360.0f * i / kSegments;
        mesh.vertices.push_back(OnCircle(radius, degrees, y0));
        mesh.vertices.push_back(OnCircle(radius, degrees, y1));
        // The closing pair of vertices has u = 1 where the first has 0; sharing them would squeeze
        // the whole texture backwards into the last segment.
        mesh.uv.push_back({static_cast<float>(i) / kSegments, 0});
        mesh.uv.push_back({static_cast<float>(i) / kSegments, 1});
    }
    for (int i = 0; i < kSegments; ++i) {
        // Vertices come in bottom and top pairs, so a segment uses four in a row: first = 98 and i
        // = 2 give 102, 103, 104 and 105. The two branches list them in opposite order, which
        // turns the visible side inwards or outwards.
        const int b0 = first + 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        if (inward)
            mesh.triangles.insert(mesh.triangles.end(), {b0, t0, t1, b0, t1, b1});
        else
            mesh.triangles.insert(mesh.triangles.end(), {b0, b1, t1, b0, t1, t0});
    }
}

std::shared_ptr<Engine::Material> Material(const std::string& name, Engine::ShaderKind shader, Color color,
                                           std::shared_ptr<Engine::Texture> texture = nullptr, float smoothness = 0.3f) {
    auto material = std::make_shared<Engine::Material>();
    material->name = name;
    material->shader = shader;
    material->color = color;
    material->mainTexture = std::move(texture);
    material->smoothness = smoothness;
    return material;
}

// Finish runs here, so all geometry must be appended before the call, and the mesh must not be
// null. The set pieces below all leave castShadows at false.
Engine::GameObject* MeshObject(Engine::Scene& scene, const std::string& name, std::shared_ptr<Engine::Mesh> mesh,
                               std::shared_ptr<Engine::Material> material, bool castShadows = false) {
    Engine::GameObject* go = Engine::GameObject::Create(name, &scene);
    MeshShapes::Finish(*mesh);
    go->AddComponent<Engine::MeshFilter>()->mesh = std::move(mesh);
    auto* renderer = go->AddComponent<Engine::MeshRenderer>();
    renderer->materials = {std::move(material)};
    renderer->castShadows = castShadows;
    return go;
}

// Dark slate with thin lighter lines every cell; mipmapped so the far grid fades instead of shimmering.
std::shared_ptr<Engine::Texture> GridTexture() {
    constexpr int kSize = 128;
    auto texture = std::make_shared<Engine::Texture>(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const bool line = x < 2 || y < 2;
            texture->SetPixel(x, y, line ? Engine::Color32(58, 66, 84) : Engine::Color32(30, 34, 44));
        }
    return texture;
}

// Lit from below by the floor's glow, fading to near black overhead.
std::shared_ptr<Engine::Texture> BackdropGradient() {
    constexpr int kHeight = 128;
    auto texture = std::make_shared<Engine::Texture>(1, kHeight);
    // Without clamping, filtering at the top row would blend in the light colour from the bottom
    // row.
    texture->wrapMode = Engine::TextureWrapMode::Clamp;
    const Color low{0.12f, 0.14f, 0.20f, 1}, high{0.02f, 0.025f, 0.04f, 1};
    for (int y = 0; y < kHeight; ++y) {
        // The exponent below 1 darkens quickly near the floor: halfway up, t is already about
        // 0.66. Dividing by kHeight - 1 makes the last row reach exactly the dark colour.
        const float t = std::pow(static_cast<float>(y) / (kHeight - 1), 0.6f);
        texture->SetPixel(0, y, Engine::Color32(Color::Lerp(low, high, t)));
    }
    return texture;
}

void BuildFloor(Engine::Scene& scene, MenuStage& stage) {
    auto floor = std::make_shared<Engine::Mesh>();
    floor->name = "Garage Floor";
    AddDisc(*floor, kFloorRadius, 0.0f, 2.0f);
    MeshObject(scene, "Floor", floor, Material("Garage Floor", Engine::ShaderKind::Lit, Color::white(), GridTexture(), 0.55f));

    auto backdrop = std::make_shared<Engine::Mesh>();
    backdrop->name = "Garage Backdrop";
    // Starts half a unit below the floor, so no gap shows where the two meet. It faces inwards
    // because the cameras stand inside it, and its material is unlit so that the gradient appears
    // as drawn.
    AddBand(*backdrop, kBackdropRadius, -0.5f, kBackdropHeight, true);
    MeshObject(scene, "Backdrop", backdrop, Material("Garage Backdrop", Engine::ShaderKind::Unlit, Color::white(), BackdropGradient()));

    auto top = std::make_shared<Engine::Mesh>();
    top->name = "Turntable";
    // Top and side share one mesh and one material, so the turntable is a single object.
    AddDisc(*top, kTurntableRadius, kTurntableTop, 1.0f);
    AddBand(*top, kTurntableRadius, 0.0f, kTurntableTop, false);
    stage.turntable = MeshObject(scene, "Turntable", top, Material("Turntable", Engine::ShaderKind::Lit, {0.20f, 0.22f, 0.27f, 1}, nullptr, 0.75f));

    // A thin glowing rim in the brand accent round the turntable.
    auto rim = std::make_shared<Engine::Mesh>();
    rim->name = "Turntable Rim";
    // Slightly wider and higher than the turntable's side; at equal radius the two surfaces would
    // coincide and flicker.
    AddBand(*rim, kTurntableRadius + 0.02f, 0.0f, kTurntableTop + 0.01f, false);
    auto glow = Material("Turntable Rim", Engine::ShaderKind::Emissive, {1.0f, 0.35f, 0.12f, 1});
    glow->emission = {0.55f, 0.19f, 0.06f, 1};
    MeshObject(scene, "Turntable Rim", rim, glow);
}

// Besides creating the lights, this sets fog and ambient colour, which belong to the global render
// settings and not to an object of the scene.
void BuildLights(Engine::Scene& scene) {
    Engine::RenderSettings::SetFog(false);
    Engine::RenderSettings::SetAmbientLight({0.20f, 0.22f, 0.28f, 1});
    auto light = [&](const char* name, Engine::LightType type, Color color, float intensity) {
        auto* l = Engine::GameObject::Create(name, &scene)->AddComponent<Engine::Light>();
        l->type = type;
        l->color = color;
        l->intensity = intensity;
        return l;
    };
    // Key: high at the front left, where the showroom camera stands.
    light("Key Light", Engine::LightType::Directional, {1.0f, 0.96f, 0.90f, 1}, 1.05f)
        ->transform()->SetRotation(Engine::Quaternion::Euler(48.0f, 140.0f, 0.0f));
    // A cool point light on one side and a warm one behind, at -z, set the car's outline off from
    // the dark backdrop. Their ranges of 14 and 12 end well before the wall at 34.
    auto* fill = light("Fill Light", Engine::LightType::Point, {0.62f, 0.72f, 1.0f, 1}, 0.8f);
    fill->range = 14.0f;
    fill->transform()->SetPosition({4.5f, 2.6f, 2.5f});
    auto* rim = light("Rim Light", Engine::LightType::Point, {1.0f, 0.62f, 0.40f, 1}, 1.4f);
    rim->range = 12.0f;
    rim->transform()->SetPosition({-1.0f, 3.2f, -5.0f});
}

void BuildCameras(Engine::Scene& scene, MenuStage& stage, DragAreaWidget* dragArea) {
    const Vector3 showroomAt{-6.2f, 2.0f, 7.3f};
    const Vector3 lookAt{0.0f, 0.55f, 0.0f};

    Engine::GameObject* target = Engine::GameObject::Create("Camera Target", &scene);
    target->transform()->SetPosition({0, 0, 0});

    Engine::GameObject* preview = Engine::GameObject::Create("Showroom Camera", &scene);
    preview->transform()->SetPosition(showroomAt);
    // The direction is the look-at point minus the camera's position, which tilts the view
    // slightly down from height 2.0 to 0.55.
    preview->transform()->SetRotation(Engine::Quaternion::LookRotation(lookAt - showroomAt));
    auto* previewCamera = preview->AddComponent<Engine::VirtualCamera>();
    previewCamera->lens = {38.0f, 0.1f, 120.0f};

    // Made before the brain, so the orbit is placed before the brain reads it each frame.
    Engine::GameObject* orbitObject = Engine::GameObject::Create("Orbit Camera", &scene);
    auto* orbit = orbitObject->AddComponent<Engine::OrbitCamera>();
    orbit->target = target->transform();
    // The target stands on the ground at the origin, so the offset raises the orbit's aim to the
    // same point the showroom camera looks at.
    orbit->lookOffset = lookAt;
    // The middle ring runs through the showroom camera, so the switch to the orbit does not jump.
    const float reach = std::hypot(showroomAt.x, showroomAt.z);
    // Each ring is a height and a radius. The showroom camera's distance from the y axis is about
    // 9.58, which gives radii of about 8.81 at the bottom, 9.58 in the middle and 7.18 at the top,
    // all well inside the backdrop.
    orbit->bottom = {0.45f, reach * 0.92f};
    orbit->middle = {showroomAt.y, reach};
    orbit->top = {5.8f, reach * 0.75f};
    auto* orbitCamera = orbitObject->AddComponent<Engine::VirtualCamera>();
    orbitCamera->priority = 20;
    orbitCamera->lens = {38.0f, 0.1f, 120.0f};
    // Inactive at first, so the garage opens on the showroom camera.
    orbitObject->SetActive(false);

    Engine::GameObject* cameraObject = Engine::GameObject::Create("Main Camera", &scene);
    cameraObject->SetTag(std::string(Engine::Camera::kMainCameraTag));
    // Starts where the showroom camera is, so the first frame needs no travel from the origin.
    cameraObject->transform()->SetPosition(showroomAt);
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->clearFlags = Engine::CameraClearFlags::SolidColor;
    // The same colour as the top of the backdrop's gradient, so the wall's upper edge melts into
    // the empty background.
    camera->backgroundColor = {0.02f, 0.025f, 0.04f, 1};
    // Field of view and clip planes repeat the lens of both virtual cameras; changing one alone
    // would make the picture zoom when a virtual camera takes over.
    camera->fieldOfView = 38.0f;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 120.0f;
    cameraObject->AddComponent<Engine::PostProcessLayer>();
    auto* brain = cameraObject->AddComponent<Engine::CameraBrain>();
    brain->defaultBlend = {Engine::CameraBlendDefinition::Style::EaseInOut, 0.8f};

    // Added last, when both virtual cameras and the drag area it refers to exist.
    auto* controller = cameraObject->AddComponent<MenuCameraController>();
    controller->carPreviewCamera = previewCamera;
    controller->carDetailPreviewCamera = orbit;
    controller->dragAreaWidget = dragArea;
    stage.camera = cameraObject;
}

}  // namespace

// The floor step fills in stage.turntable and the camera step stage.camera, so both are set on
// return. The drag area is only passed through to the camera controller and must exist beforehand.
MenuStage BuildMenuStage(Engine::Scene& scene, DragAreaWidget* dragArea) {
    MenuStage stage;
    BuildFloor(scene, stage);
    BuildLights(scene);
    BuildCameras(scene, stage, dragArea);
    return stage;
}

}  // namespace Korvane
