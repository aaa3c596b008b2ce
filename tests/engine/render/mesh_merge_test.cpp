// Merged meshes: vertices where each part's transform puts them, normals square to the moved faces, the
// winding kept facing out under a mirror, and index ranges past 16 bits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/render/mesh_merge.h"

namespace {

using namespace Engine;

// One triangle in the x-y plane facing -z, with a colour and uvs when asked.
Mesh Triangle(bool withColours) {
    Mesh m;
    m.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    m.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    m.uv = {{0, 0}, {0, 1}, {1, 0}};
    if (withColours) m.colors.assign(3, Color{1, 0, 0, 1});
    m.triangles = {0, 1, 2};
    return m;
}

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

Vector3 FaceNormal(const Mesh& m, size_t firstIndex) {
    const Vector3 a = m.vertices[static_cast<size_t>(m.triangles[firstIndex])];
    const Vector3 b = m.vertices[static_cast<size_t>(m.triangles[firstIndex + 1])];
    const Vector3 c = m.vertices[static_cast<size_t>(m.triangles[firstIndex + 2])];
    return Vector3::Cross(b - a, c - a).Normalized();
}

struct PartCase {
    const char* name;
    Matrix4x4 transform;
    // Where the second part's three vertices and its normal end up.
    Vector3 v0, v1, v2, normal;
};

TEST(MeshMergeTest, EachPartIsMovedByItsOwnTransform) {
    const Mesh tri = Triangle(false);
    const PartCase cases[] = {
        {"moved", Matrix4x4::TRS({5, 0, 2}, Quaternion::identity(), {1, 1, 1}), {5, 0, 2}, {5, 1, 2}, {6, 0, 2}, {0, 0, -1}},
        {"turned about y", Matrix4x4::TRS({0, 0, 0}, Quaternion::AngleAxis(90, {0, 1, 0}), {1, 1, 1}), {0, 0, 0}, {0, 1, 0},
         {0, 0, -1}, {-1, 0, 0}},
        // Stretching x four times tilts nothing in this plane; the normal stays square to the face.
        {"stretched", Matrix4x4::TRS({0, 0, 0}, Quaternion::identity(), {4, 1, 1}), {0, 0, 0}, {0, 1, 0}, {4, 0, 0}, {0, 0, -1}},
        // A mirror across x puts the face the other way round; the winding is turned so it still faces out.
        {"mirrored", Matrix4x4::TRS({0, 0, 0}, Quaternion::identity(), {-1, 1, 1}), {0, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, -1}},
    };
    for (const PartCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto merged = MergeMeshes({{&tri, Matrix4x4::identity()}, {&tri, c.transform}}, "merged");
        ASSERT_EQ(merged->vertices.size(), 6u);
        ASSERT_EQ(merged->triangles.size(), 6u);
        ExpectNear(merged->vertices[0], {0, 0, 0}, "the first part stays put");
        ExpectNear(merged->vertices[3], c.v0, "v0");
        ExpectNear(merged->vertices[4], c.v1, "v1");
        ExpectNear(merged->vertices[5], c.v2, "v2");
        for (size_t i = 3; i < 6; ++i) ExpectNear(merged->normals[i], c.normal, "vertex normal");
        ExpectNear(FaceNormal(*merged, 3), c.normal, "the winding faces the way the normal does");
        for (int index : merged->triangles) EXPECT_LT(static_cast<size_t>(index), merged->vertices.size());
    }
}

TEST(MeshMergeTest, ASkewingStretchKeepsNormalsSquareToTheFaces) {
    // A slope turned 45 degrees then squashed along x: scaling the normal like a point would tilt it off the face.
    Mesh slope;
    slope.vertices = {{0, 0, 0}, {0, 1, 1}, {1, 0, 0}};
    slope.triangles = {0, 1, 2};
    slope.RecalculateNormals();
    const Matrix4x4 skew = Matrix4x4::TRS({}, Quaternion::identity(), {0.25f, 1, 1}) *
                           Matrix4x4::TRS({}, Quaternion::AngleAxis(45, {0, 1, 0}), {1, 1, 1});
    const auto merged = MergeMeshes({{&slope, skew}}, "skewed");
    const Vector3 face = FaceNormal(*merged, 0);
    for (const Vector3& n : merged->normals) {
        EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-4f);
        EXPECT_NEAR(Vector3::Dot(n, face), 1.0f, 1e-4f);
    }
}

TEST(MeshMergeTest, BoundsColoursAndUvsCoverEveryPart) {
    const Mesh plain = Triangle(false), red = Triangle(true);
    const auto merged = MergeMeshes({{&plain, Matrix4x4::TRS({-3, 0, 0}, Quaternion::identity(), {1, 1, 1})},
                                     {&red, Matrix4x4::TRS({0, 0, 10}, Quaternion::identity(), {1, 1, 1})}},
                                    "both");
    ExpectNear(merged->bounds().min(), {-3, 0, 0}, "min");
    ExpectNear(merged->bounds().max(), {1, 1, 10}, "max");
    ASSERT_EQ(merged->colors.size(), 6u);
    EXPECT_EQ(merged->colors[0], Color::white()) << "a part without colours shows its material as it is";
    EXPECT_EQ(merged->colors[3], (Color{1, 0, 0, 1}));
    ASSERT_EQ(merged->uv.size(), 6u);
    EXPECT_EQ(merged->uv[4].y, 1.0f);
    EXPECT_TRUE(merged->subMeshes.empty());
}

TEST(MeshMergeTest, APartWithoutNormalsGetsSmoothOnesTurnedWithIt) {
    Mesh bare = Triangle(false);
    bare.normals.clear();
    const auto merged = MergeMeshes({{&bare, Matrix4x4::TRS({}, Quaternion::AngleAxis(90, {0, 1, 0}), {1, 1, 1})}}, "bare");
    ASSERT_EQ(merged->normals.size(), 3u);
    for (const Vector3& n : merged->normals) ExpectNear(n, FaceNormal(*merged, 0), "normal");
}

TEST(MeshMergeTest, OnlyTheChosenSubMeshIsTaken) {
    Mesh two = Triangle(false);
    two.vertices.push_back({0, 0, 5});
    two.normals.push_back({0, 0, -1});
    two.uv.push_back({0, 0});
    two.AddSubMesh({0, 1, 3});
    const auto merged = MergeMeshes({{&two, Matrix4x4::identity(), 1}}, "second");
    ASSERT_EQ(merged->triangles.size(), 3u);
    EXPECT_EQ(merged->triangles[2], 3);
}

TEST(MeshMergeTest, MoreThanSixtyFiveThousandVerticesKeepTheirIndices) {
    const Mesh tri = Triangle(false);
    std::vector<MeshMergePart> parts;
    for (int i = 0; i < 23000; ++i)
        parts.push_back({&tri, Matrix4x4::TRS({static_cast<float>(i), 0, 0}, Quaternion::identity(), {1, 1, 1})});
    const auto merged = MergeMeshes(parts, "many");
    ASSERT_EQ(merged->vertices.size(), 69000u);
    const size_t last = merged->triangles.size() - 3;
    EXPECT_EQ(merged->triangles[last], 68997);
    ExpectNear(merged->vertices[static_cast<size_t>(merged->triangles[last + 2])], {22999 + 1, 0, 0}, "the last part's far corner");
}

}  // namespace
