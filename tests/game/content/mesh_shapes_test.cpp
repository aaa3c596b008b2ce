// The curved-part builders: closed skins whose faces point outwards (the renderer culls back faces, so an
// inverted face is a hole), smooth normals with no NaN, and a UV on every vertex.
#include "game/content/mesh_shapes.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/content/wheel_meshes.h"

namespace Korvane {
namespace {

using Engine::Vector3;
using MeshShapes::ProfilePoint;
using MeshShapes::Section;

struct Case {
    std::string name;
    std::function<std::shared_ptr<Engine::Mesh>()> build;
    // A point inside the solid nearest to `p`, which every face around p must point away from.
    std::function<Vector3(Vector3)> inside;
};

// Pulled a little towards the middle, so the end caps have a point behind them too.
Vector3 OnLoftAxis(Vector3 p, float bottom, float top) { return {0, (bottom + top) * 0.5f, p.z * 0.9f}; }

std::vector<Case> Cases() {
    const std::vector<Section> body{{-2.0f, 0.8f, 0.7f, 0.2f, 0.9f}, {-1.9f, 0.9f, 0.8f, 0.2f, 1.0f}, {0.0f, 0.9f, 0.8f, 0.2f, 1.0f},
                                    {0.0f, 0.9f, 0.8f, 0.2f, 1.0f}, {1.9f, 0.9f, 0.8f, 0.2f, 1.0f}, {2.0f, 0.8f, 0.7f, 0.2f, 0.9f}};
    const std::vector<ProfilePoint> ring{{-0.1f, 0.2f}, {-0.1f, 0.33f}, {0.1f, 0.33f}, {0.1f, 0.2f}};
    return {
        {"rounded loft with a crease", [=] { return MeshShapes::Loft("body", body, 4.0f); }, [](Vector3 p) { return OnLoftAxis(p, 0.2f, 1.0f); }},
        {"oval loft", [=] { return MeshShapes::Loft("oval", body, 2.0f, 12); }, [](Vector3 p) { return OnLoftAxis(p, 0.2f, 1.0f); }},
        {"boxy loft", [=] { return MeshShapes::Loft("box", body, 8.0f); }, [](Vector3 p) { return OnLoftAxis(p, 0.2f, 1.0f); }},
        // A ring's inside is the middle of its cross-section, not the axle.
        {"lathed ring", [=] { return MeshShapes::Lathe("ring", ring, 16); },
         [](Vector3 p) {
             const float r = std::hypot(p.y, p.z);
             return Vector3{0, p.y / r * 0.265f, p.z / r * 0.265f};
         }},
        {"lathed disc through the axle", [] { return MeshShapes::Lathe("disc", {{-0.05f, 0}, {-0.05f, 0.3f}, {0.05f, 0.3f}, {0.05f, 0}}, 12); },
         [](Vector3 p) { return Vector3{0, p.y * 0.5f, p.z * 0.5f}; }},
        {"turned box",
         [] {
             auto mesh = std::make_shared<Engine::Mesh>();
             MeshShapes::AddBox(*mesh, {1, 2, 3}, Vector3{0.3f, 0.3f, 0} * 0.5f, Vector3{-0.3f, 0.3f, 0} * 0.5f, {0, 0, 0.2f});
             MeshShapes::Finish(*mesh);
             return mesh;
         },
         [](Vector3) { return Vector3{1, 2, 3}; }},
    };
}

TEST(MeshShapesTest, SkinsAreClosedAndFaceOutwardsWithAUvOnEveryVertex) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const auto mesh = c.build();
        ASSERT_FALSE(mesh->triangles.empty());
        ASSERT_EQ(mesh->triangles.size() % 3, 0u);
        EXPECT_EQ(mesh->uv.size(), mesh->vertices.size());
        ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
        for (const Vector3& n : mesh->normals) EXPECT_FALSE(std::isnan(n.x) || std::isnan(n.y) || std::isnan(n.z));
        int inward = 0;
        for (size_t t = 0; t < mesh->triangles.size(); t += 3) {
            const Vector3 a = mesh->vertices[static_cast<size_t>(mesh->triangles[t])];
            const Vector3 b = mesh->vertices[static_cast<size_t>(mesh->triangles[t + 1])];
            const Vector3 d = mesh->vertices[static_cast<size_t>(mesh->triangles[t + 2])];
            const Vector3 centre = (a + b + d) / 3.0f;
            // Clockwise from the front: this cross product is the front's normal.
            if (Vector3::Dot(Vector3::Cross(b - a, d - a), centre - c.inside(centre)) <= 0.0f) ++inward;
        }
        EXPECT_EQ(inward, 0);
    }
}

TEST(MeshShapesTest, WheelLooksDifferBySpokesRimAndDish) {
    WheelMeshes::WheelLook plain;
    plain.spokes = 0;
    WheelMeshes::WheelLook fourSpokes = plain;
    fourSpokes.spokes = 4;
    WheelMeshes::WheelLook twelveSpokes = plain;
    twelveSpokes.spokes = 12;
    const auto disc = WheelMeshes::Rim(plain, 16), four = WheelMeshes::Rim(fourSpokes, 16), twelve = WheelMeshes::Rim(twelveSpokes, 16);
    EXPECT_NE(disc->vertices.size(), four->vertices.size());
    EXPECT_EQ(twelve->vertices.size() - four->vertices.size(), 8u * 24u) << "each spoke is a box of its own";

    // The rim face stays on the outer (-x) side and inside the tyre; a deeper dish sets the spokes further in.
    WheelMeshes::WheelLook deep = fourSpokes;
    deep.dish = 0.07f;
    auto meanX = [](const Engine::Mesh& mesh) {
        float sum = 0;
        for (const Vector3& v : mesh.vertices) sum += v.x;
        return sum / static_cast<float>(mesh.vertices.size());
    };
    EXPECT_LT(meanX(*four), 0.0f);
    EXPECT_GT(meanX(*WheelMeshes::Rim(deep, 16)), meanX(*four) + 0.02f);
    for (const Vector3& v : four->vertices) EXPECT_LE(std::hypot(v.y, v.z), fourSpokes.radius * fourSpokes.rimShare + 1e-4f);
    const auto tyre = WheelMeshes::Tyre(plain, 16);
    float lowest = 0;
    for (const Vector3& v : tyre->vertices) lowest = std::min(lowest, v.y);
    EXPECT_NEAR(lowest, -plain.radius, 0.002f);
}

}  // namespace
}  // namespace Korvane
