#include "game/content/road_segment_builder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/road_meshes.h"
#include "game/content/surface_textures.h"
#include "game/shared/game_types.h"
#include "game/shared/static_data.h"
#include "game/world/road_segment.h"

namespace Korvane {

namespace {

using RoadMeshes::Edge;

constexpr float kMarkingWidth = 0.15f;
constexpr float kMarkingHeight = 0.01f;
constexpr float kPatchHeight = 0.005f;
// Edge lines sit this far inside the asphalt's edge.
constexpr float kEdgeLineInset = 0.35f;
constexpr float kDoubleLineGap = 0.12f;
constexpr float kDashPeriod = 5.0f;
constexpr float kDashLength = 2.5f;
constexpr float kGravelDrop = 0.02f;
constexpr float kKerbHeight = 0.15f;
constexpr float kRailBottom = 0.5f;
constexpr float kRailTop = 0.8f;
constexpr float kRailThickness = 0.06f;
constexpr float kPostSize = 0.12f;
constexpr float kPostHeight = 0.8f;
constexpr int kTaperSlices = 10;
constexpr float kColliderTop = 0.0f;
constexpr float kColliderThickness = 0.5f;
// The barrier is a chain of capsules: their round ends meet those of the next piece, so a car sliding along
// it passes the joints without catching on an edge.
constexpr float kBarrierRadius = 0.3f;
constexpr float kBarrierHeight = 0.7f;
// Pavement rails stand this far onto the kerb, where the barrier holds the car.
constexpr float kKerbRailOffset = 0.3f;

std::shared_ptr<Engine::Material> MakeMaterial(const std::string& name, Engine::Color color, float smoothness,
                                               bool glowing = false) {
    auto material = std::make_shared<Engine::Material>();
    material->name = name;
    material->color = color;
    material->smoothness = smoothness;
    if (glowing) {
        material->shader = Engine::ShaderKind::Emissive;
        material->emission = color * 0.5f;
    }
    return material;
}

int Digit(const std::string& socket, size_t index) {
    if (socket.size() <= index || !std::isdigit(static_cast<unsigned char>(socket[index]))) return 0;
    return socket[index] - '0';
}

Engine::GameObject* AddPart(Engine::GameObject* parent, const std::string& name, Engine::Mesh&& mesh,
                            const std::shared_ptr<Engine::Material>& material, bool castShadows = false) {
    Engine::GameObject* part = Engine::GameObject::CreateTemplate(name);
    part->SetParent(parent, false);
    part->AddComponent<Engine::MeshFilter>()->mesh = RoadMeshes::Finish(std::move(mesh), parent->name() + " " + name);
    auto* renderer = part->AddComponent<Engine::MeshRenderer>();
    renderer->materials = {material};
    renderer->castShadows = castShadows;
    return part;
}

Edge Shifted(const Edge& edge, float dx) {
    return [edge, dx](float z) { return edge(z) + dx; };
}

Edge Constant(float x) {
    return [x](float) { return x; };
}

// A line of paint centred on `centre`, solid or cut into dashes, between z0 and z1.
void AddLine(Engine::Mesh& mesh, const Edge& centre, float z0, float z1, bool dashed, int slices) {
    const Edge left = Shifted(centre, -kMarkingWidth * 0.5f);
    const Edge right = Shifted(centre, kMarkingWidth * 0.5f);
    if (!dashed) {
        RoadMeshes::AddStrip(mesh, left, right, kMarkingHeight, z0, z1, slices);
        return;
    }
    // Dashes keep to a world-wide period, so they run on across pieces of any multiple-of-5 length.
    for (float start = std::floor(z0 / kDashPeriod) * kDashPeriod; start < z1; start += kDashPeriod) {
        const float a = std::max(start, z0);
        const float b = std::min(start + kDashLength, z1);
        if (b - a > 0.05f) RoadMeshes::AddStrip(mesh, left, right, kMarkingHeight, a, b, 1);
    }
}

struct Layout {
    int same0, same1, oncoming0, oncoming1;
    float length;
    int slices;
    Edge right, left;  // outer edges of the asphalt
};

Layout MakeLayout(const RoadPiece& piece) {
    Layout l{};
    l.same0 = SameDirectionLanes(piece.startSocket);
    l.same1 = SameDirectionLanes(piece.endSocket);
    l.oncoming0 = OncomingLanes(piece.startSocket);
    l.oncoming1 = OncomingLanes(piece.endSocket);
    l.length = piece.length;
    l.slices = piece.startSocket == piece.endSocket ? 1 : kTaperSlices;
    const float w = StaticData::laneSize;
    const float length = piece.length;
    const float s0 = static_cast<float>(l.same0), s1 = static_cast<float>(l.same1);
    const float o0 = static_cast<float>(l.oncoming0), o1 = static_cast<float>(l.oncoming1);
    l.right = [=](float z) { return w * (s0 + (s1 - s0) * RoadMeshes::Taper(z, length)); };
    l.left = [=](float z) { return -w * (o0 + (o1 - o0) * RoadMeshes::Taper(z, length)); };
    return l;
}

// Dividers between the lanes of one direction (sign +1 to the right, -1 to the left of the centre line). A lane
// that appears gets its divider once it is wide enough to drive; one that ends loses it before it narrows.
void AddLaneDividers(Engine::Mesh& mesh, int lanes0, int lanes1, float sign, float length) {
    const float w = StaticData::laneSize;
    for (int k = 1; k < std::max(lanes0, lanes1); ++k) {
        float z0 = 0.0f, z1 = length;
        if (k >= std::min(lanes0, lanes1)) {
            if (lanes1 > lanes0)
                z0 = length * 0.6f;
            else
                z1 = length * 0.4f;
        }
        AddLine(mesh, Constant(sign * w * static_cast<float>(k)), z0, z1, true, 1);
    }
}

Engine::Mesh MarkingsMesh(const Layout& l) {
    Engine::Mesh mesh;
    AddLine(mesh, Shifted(l.right, -kEdgeLineInset), 0.0f, l.length, false, l.slices);
    if (std::max(l.oncoming0, l.oncoming1) > 0) AddLine(mesh, Shifted(l.left, kEdgeLineInset), 0.0f, l.length, false, l.slices);
    AddLaneDividers(mesh, l.same0, l.same1, 1.0f, l.length);
    AddLaneDividers(mesh, l.oncoming0, l.oncoming1, -1.0f, l.length);
    return mesh;
}

Engine::Mesh CentreLineMesh(const Layout& l, RoadStyle::CentreLine kind) {
    Engine::Mesh mesh;
    switch (kind) {
        case RoadStyle::CentreLine::Double:
            AddLine(mesh, Constant(-kDoubleLineGap), 0.0f, l.length, false, 1);
            AddLine(mesh, Constant(kDoubleLineGap), 0.0f, l.length, false, 1);
            break;
        case RoadStyle::CentreLine::Solid: AddLine(mesh, Constant(0.0f), 0.0f, l.length, false, 1); break;
        case RoadStyle::CentreLine::Dashed: AddLine(mesh, Constant(0.0f), 0.0f, l.length, true, 1); break;
    }
    return mesh;
}

Engine::Mesh ShouldersMesh(const Layout& l, const RoadStyle& style) {
    Engine::Mesh mesh;
    const float sw = style.shoulderWidth;
    const Edge rightOuter = Shifted(l.right, sw);
    const Edge leftOuter = Shifted(l.left, -sw);
    if (style.shoulderKind == RoadStyle::Shoulder::Gravel) {
        RoadMeshes::AddStrip(mesh, l.right, rightOuter, -kGravelDrop, 0.0f, l.length, l.slices);
        RoadMeshes::AddStrip(mesh, leftOuter, l.left, -kGravelDrop, 0.0f, l.length, l.slices);
        return mesh;
    }
    // Raised pavements, with the kerb faces the driver sees and the outer faces the camera may catch.
    RoadMeshes::AddStrip(mesh, l.right, rightOuter, kKerbHeight, 0.0f, l.length, l.slices);
    RoadMeshes::AddStrip(mesh, leftOuter, l.left, kKerbHeight, 0.0f, l.length, l.slices);
    RoadMeshes::AddWall(mesh, l.right, 0.0f, kKerbHeight, 0.0f, l.length, l.slices, false);
    RoadMeshes::AddWall(mesh, l.left, 0.0f, kKerbHeight, 0.0f, l.length, l.slices, true);
    RoadMeshes::AddWall(mesh, rightOuter, -kGravelDrop, kKerbHeight, 0.0f, l.length, l.slices, true);
    RoadMeshes::AddWall(mesh, leftOuter, -kGravelDrop, kKerbHeight, 0.0f, l.length, l.slices, false);
    return mesh;
}

// One rail along `line`, added to the beams and posts of both rails: a beam with both faces and a top, and
// posts every dash period on its outer side.
void AddGuardRail(Engine::Mesh& beam, Engine::Mesh& posts, const Edge& line, float outward, float baseHeight, const Layout& l) {
    const Edge inner = Shifted(line, -outward * kRailThickness * 0.5f);
    const Edge outer = Shifted(line, outward * kRailThickness * 0.5f);
    const float bottom = baseHeight + kRailBottom, top = baseHeight + kRailTop;
    RoadMeshes::AddWall(beam, inner, bottom, top, 0.0f, l.length, l.slices, outward < 0.0f);
    RoadMeshes::AddWall(beam, outer, bottom, top, 0.0f, l.length, l.slices, outward > 0.0f);
    RoadMeshes::AddStrip(beam, outward > 0.0f ? inner : outer, outward > 0.0f ? outer : inner, top, 0.0f, l.length, l.slices);
    for (float z = kDashPeriod * 0.5f; z < l.length; z += kDashPeriod)
        RoadMeshes::AddBox(posts, {line(z) + outward * (kRailThickness + kPostSize) * 0.5f, baseHeight + kPostHeight * 0.5f, z},
                           {kPostSize, kPostHeight, kPostSize});
}

// Both rails are shown and hidden together, so they are one object of two meshes: two draws, not four.
Engine::GameObject* BuildGuardRails(Engine::GameObject* root, const Edge& right, const Edge& left, float baseHeight,
                                    const Layout& l, const RoadMaterials& materials) {
    Engine::GameObject* rails = Engine::GameObject::CreateTemplate("Guard Rails");
    rails->SetParent(root, false);
    Engine::Mesh beam, posts;
    AddGuardRail(beam, posts, right, 1.0f, baseHeight, l);
    AddGuardRail(beam, posts, left, -1.0f, baseHeight, l);
    AddPart(rails, "Beam", std::move(beam), materials.rail, true);
    AddPart(rails, "Posts", std::move(posts), materials.railPost, true);
    return rails;
}

// The barrier along one outer edge: its inner face runs along `face`, `outward` (+1 right, -1 left) away from
// the road, one capsule per slice of the piece.
Engine::GameObject* BuildBarrier(Engine::GameObject* root, const std::string& name, const Edge& face, float outward,
                                 const Layout& l) {
    Engine::GameObject* barrier = Engine::GameObject::CreateTemplate(name);
    barrier->SetParent(root, false);
    const float sliceLength = l.length / static_cast<float>(l.slices);
    for (int i = 0; i < l.slices; ++i) {
        const float z0 = sliceLength * static_cast<float>(i), z1 = z0 + sliceLength;
        const float x0 = face(z0) + outward * kBarrierRadius, x1 = face(z1) + outward * kBarrierRadius;
        Engine::GameObject* part = Engine::GameObject::CreateTemplate(name + " " + std::to_string(i));
        part->SetParent(barrier, false);
        part->SetLayer(kRoadBarrierLayer);
        part->transform()->SetLocalPosition({(x0 + x1) * 0.5f, kBarrierHeight, (z0 + z1) * 0.5f});
        part->transform()->SetLocalRotation(
            Engine::Quaternion::Euler(0.0f, std::atan2(x1 - x0, z1 - z0) * Engine::Mathf::Rad2Deg, 0.0f));
        auto* capsule = part->AddComponent<Engine::CapsuleCollider>();
        capsule->SetDirection(Engine::CapsuleCollider::ZAxis);
        capsule->SetRadius(kBarrierRadius);
        capsule->SetHeight(std::hypot(x1 - x0, z1 - z0) + 2.0f * kBarrierRadius);
    }
    barrier->SetLayer(kRoadBarrierLayer);
    return barrier;
}

}  // namespace

int SameDirectionLanes(const std::string& socket) { return Digit(socket, 0); }
int OncomingLanes(const std::string& socket) { return Digit(socket, 1); }

RoadMaterials RoadMaterials::From(const RoadStyle& style, const std::string& setName) {
    RoadMaterials m;
    m.asphalt = MakeMaterial(setName + " Asphalt", style.asphalt, 0.15f);
    m.asphalt->mainTexture = SurfaceTextures::Asphalt();
    m.patch = MakeMaterial(setName + " Asphalt Patch", style.patch, 0.1f);
    m.patch->mainTexture = SurfaceTextures::AsphaltPatch();
    m.marking = MakeMaterial(setName + " Lane Marking", style.marking, 0.35f, style.glowingMarkings);
    m.centreLine = MakeMaterial(setName + " Centre Line", style.centreLine, 0.35f, style.glowingMarkings);
    m.shoulder = MakeMaterial(setName + " Shoulder", style.shoulder, 0.05f);
    m.rail = MakeMaterial(setName + " Guard Rail", style.rail, 0.6f);
    m.rail->metallic = 0.6f;
    m.railPost = MakeMaterial(setName + " Guard Rail Post", style.railPost, 0.3f);
    return m;
}

Engine::GameObject* BuildRoadSegmentTemplate(const RoadPiece& piece, const RoadStyle& style, const RoadMaterials& materials) {
    const Layout l = MakeLayout(piece);
    Engine::GameObject* root = Engine::GameObject::CreateTemplate(piece.name);

    Engine::Mesh asphalt;
    RoadMeshes::AddStrip(asphalt, l.left, l.right, 0.0f, 0.0f, l.length, l.slices);
    AddPart(root, "Asphalt", std::move(asphalt), materials.asphalt);
    if (piece.patched) {
        Engine::Mesh patch;
        const float w = StaticData::laneSize;
        const float x0 = 0.35f * w, x1 = 1.4f * w, z0 = 0.3f * l.length, z1 = 0.62f * l.length;
        RoadMeshes::AddStrip(patch, Constant(x0), Constant(x1), kPatchHeight, z0, z1, 1);
        // One repeat of the patch's texture over the patch, so its sealed seam runs round the edge.
        for (size_t i = 0; i < patch.vertices.size(); ++i)
            patch.uv[i] = {(patch.vertices[i].x - x0) / (x1 - x0), (patch.vertices[i].z - z0) / (z1 - z0)};
        AddPart(root, "Patch", std::move(patch), materials.patch);
    }
    AddPart(root, "Lane Markings", MarkingsMesh(l), materials.marking);
    if (std::max(l.oncoming0, l.oncoming1) > 0) AddPart(root, "Centre Line", CentreLineMesh(l, style.centre), materials.centreLine);
    AddPart(root, "Shoulders", ShouldersMesh(l, style), materials.shoulder);

    // Gravel roads put the rail just beyond the shoulder; pavements carry theirs at the kerb, so the car
    // keeps off the pavement.
    const bool kerb = style.shoulderKind == RoadStyle::Shoulder::Kerb;
    const float railOffset = kerb ? kKerbRailOffset : style.shoulderWidth + 0.35f;
    const float railBase = kerb ? kKerbHeight : -kGravelDrop;
    auto* segment = root->AddComponent<RoadSegment>();
    segment->guardRails.emplace_back(
        BuildGuardRails(root, Shifted(l.right, railOffset), Shifted(l.left, -railOffset), railBase, l, materials));
    for (auto& rail : segment->guardRails) rail->SetActive(false);
    // The barriers stand where the rails do, also on the stretches where the rails are hidden.
    const float faceOffset = railOffset - kRailThickness * 0.5f;
    BuildBarrier(root, "Barrier Right", Shifted(l.right, faceOffset), 1.0f, l);
    BuildBarrier(root, "Barrier Left", Shifted(l.left, -faceOffset), -1.0f, l);

    Engine::GameObject* connection = Engine::GameObject::CreateTemplate("Connection Point");
    connection->SetParent(root, false);
    connection->transform()->SetLocalPosition({0.0f, 0.0f, l.length});

    segment->startSocket = piece.startSocket;
    segment->endSocket = piece.endSocket;
    segment->connectionPoint = connection->transform();
    // A lane that only exists at one end is left out: a car placed there would soon leave the asphalt.
    for (int i = 0; i < std::min(l.same0, l.same1); ++i)
        segment->Lanes.emplace_back(Engine::Vector3{0.5f + static_cast<float>(i), 0.0f, 0.0f}, false);
    for (int j = 0; j < std::min(l.oncoming0, l.oncoming1); ++j)
        segment->Lanes.emplace_back(Engine::Vector3{-0.5f - static_cast<float>(j), 0.0f, 0.0f}, true);

    const float w = StaticData::laneSize;
    const float xMax = w * static_cast<float>(std::max(l.same0, l.same1)) + style.shoulderWidth + 0.5f;
    const float xMin = -w * static_cast<float>(std::max(l.oncoming0, l.oncoming1)) - style.shoulderWidth - 0.5f;
    root->SetLayer(RoadSegment::kSurfaceLayer);
    auto* collider = root->AddComponent<Engine::BoxCollider>();
    collider->SetSize({xMax - xMin, kColliderThickness, l.length});
    collider->SetCenter({(xMax + xMin) * 0.5f, kColliderTop - kColliderThickness * 0.5f, l.length * 0.5f});
    return root;
}

}  // namespace Korvane
