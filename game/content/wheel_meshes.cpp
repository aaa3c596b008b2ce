/*
 * Builds a wheel's tyre and rim meshes by turning profiles of axial position and radius around the
 * axle, then hangs both on a wheel object. Tyre and Rim each derive their measurements from the
 * same WheelLook through two small helpers, which is what makes the separate meshes fit together.
 * Rim merges its lip, hub and disc or spokes into one mesh before finishing it.
 */
#include "game/content/wheel_meshes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/math/mathf.h"
#include "game/content/mesh_shapes.h"
#include "game/content/template_parts.h"

namespace Korvane::WheelMeshes {

namespace {

using Engine::Vector3;
using MeshShapes::ProfilePoint;

float RimRadius(const WheelLook& look) { return look.radius * look.rimShare; }
// Negative because the outside looks down -x: a width of 0.22 puts it at -0.11.
float OuterFace(const WheelLook& look) { return -look.width * 0.5f; }

}  // namespace

std::shared_ptr<Engine::Mesh> Tyre(const WheelLook& look, int sides) {
    // The tyre reaches 1 cm inside the rim's radius, so the two meshes overlap and leave no gap at
    // the joint.
    const float r = look.radius, h = look.width * 0.5f, inner = RimRadius(look) - 0.01f;
    // The cap at 0.4 of the half width leaves at least 60% of the tread flat: a width of 0.10 gets
    // shoulders of 0.02 instead of 0.035.
    const float shoulder = std::min(0.035f, h * 0.4f);
    // The section runs round the tyre's cross-section: outer wall, tread with rounded shoulders, inner wall,
    // then across the barrel so the wheel looks solid behind the spokes.
    const float barrel = OuterFace(look) + look.dish + 0.03f;
    std::vector<ProfilePoint> profile{
        {-h, inner},
        {-h, r - shoulder},
        {-h + shoulder * 0.3f, r - shoulder * 0.3f},
        {-h + shoulder, r},
        {h - shoulder, r},
        {h - shoulder * 0.3f, r - shoulder * 0.3f},
        {h, r - shoulder},
        {h, inner},
        {h, 0.0f},
        {barrel, 0.0f},
        {barrel, inner},
    };
    return MeshShapes::Lathe("tyre", profile, sides);
}

std::shared_ptr<Engine::Mesh> Rim(const WheelLook& look, int sides) {
    const float rimR = RimRadius(look);
    const float face = OuterFace(look) + 0.004f;
    const float spokeFace = face + look.dish;
    const float lip = 0.022f;
    // The lip: a ring flush with the tyre wall that steps back to the spokes.
    auto mesh = MeshShapes::Lathe("rim", {{face, rimR}, {face, rimR - lip}, {spokeFace, rimR - lip}, {spokeFace + 0.02f, rimR}},
                                  sides);
    const float hubR = rimR * 0.26f;
    auto hub = MeshShapes::Lathe("hub", {{spokeFace - 0.012f, 0.0f}, {spokeFace - 0.012f, hubR * 0.7f}, {spokeFace - 0.004f, hubR},
                                         {spokeFace + 0.02f, hubR}, {spokeFace + 0.02f, 0.0f}},
                                 std::max(8, sides / 2));
    auto append = [&](const Engine::Mesh& part) {
        // Taken before the insert, since the part's indices count from its own first vertex.
        const int offset = static_cast<int>(mesh->vertices.size());
        mesh->vertices.insert(mesh->vertices.end(), part.vertices.begin(), part.vertices.end());
        mesh->uv.insert(mesh->uv.end(), part.uv.begin(), part.uv.end());
        for (int index : part.triangles) mesh->triangles.push_back(index + offset);
    };
    append(*hub);
    const float depth = 0.012f;
    if (look.spokes <= 0) {
        // A pressed steel disc with a ring of round-ish vents suggested by a raised ring.
        auto disc = MeshShapes::Lathe("disc", {{spokeFace, hubR}, {spokeFace, rimR - lip}, {spokeFace + depth, rimR - lip}, {spokeFace + depth, hubR}},
                                      sides);
        append(*disc);
        auto ring = MeshShapes::Lathe("ring", {{spokeFace - 0.008f, rimR * 0.5f}, {spokeFace - 0.008f, rimR * 0.62f},
                                               {spokeFace, rimR * 0.66f}, {spokeFace, rimR * 0.46f}},
                                      sides);
        append(*ring);
    } else {
        // Fewer spokes are broader, so a four-spoke and a twelve-spoke set read differently at a glance.
        const float width = std::clamp(2.4f * rimR / static_cast<float>(look.spokes), 0.018f, 0.11f);
        // Both ends run into the hub and the lip, so no gap shows there.
        const float inner = hubR * 0.8f, outer = rimR - lip * 0.5f;
        for (int i = 0; i < look.spokes; ++i) {
            const float angle = 2.0f * Engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(look.spokes);
            // Spoke 0 points straight up; the others follow at equal angles in the plane across
            // the axle.
            const Vector3 radial{0, std::cos(angle), std::sin(angle)};
            const Vector3 tangent{0, -std::sin(angle), std::cos(angle)};
            MeshShapes::AddBox(*mesh, Vector3{spokeFace + depth * 0.5f, 0, 0} + radial * ((inner + outer) * 0.5f),
                               Vector3{depth * 0.5f, 0, 0}, radial * ((outer - inner) * 0.5f), tangent * (width * 0.5f));
        }
    }
    // Comes last, once every part is in the mesh.
    MeshShapes::Finish(*mesh);
    return mesh;
}

void AddWheelParts(Engine::GameObject* wheel, const WheelLook& look, const std::shared_ptr<Engine::Material>& tyre,
                   const std::shared_ptr<Engine::Material>& rim, int sides) {
    TemplateParts::AddMeshPart(wheel, "tyre", Tyre(look, sides), tyre);
    TemplateParts::AddMeshPart(wheel, "rim", Rim(look, sides), rim);
}

}  // namespace Korvane::WheelMeshes
