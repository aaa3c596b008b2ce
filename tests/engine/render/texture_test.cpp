// Textures and sub-meshes as data, without a window.
#include <gtest/gtest.h>

#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace {

using namespace Engine;

// Row 0 is the bottom row. Repeat takes the coordinate modulo the size, so x = 2 reads column 0
// and x = -1 reads column 1. Clamp stops at the edge, so (-3, 9) reads (0, 1).
TEST(TextureTest, LookupsWrapOrClampLikeTheGpu) {
    Texture t(2, 2);
    t.SetPixel(0, 0, {0, 0, 0, 255});
    t.SetPixel(1, 0, {255, 0, 0, 255});
    t.SetPixel(0, 1, {0, 255, 0, 255});
    t.SetPixel(1, 1, {0, 0, 255, 255});
    struct Case {
        TextureWrapMode wrap;
        int x, y;
        Color32 expected;
    };
    const Case cases[] = {
        {TextureWrapMode::Repeat, 2, 0, {0, 0, 0, 255}},
        {TextureWrapMode::Repeat, -1, 1, {0, 0, 255, 255}},
        {TextureWrapMode::Clamp, 5, 0, {255, 0, 0, 255}},
        {TextureWrapMode::Clamp, -3, 9, {0, 255, 0, 255}},
    };
    for (const Case& c : cases) {
        t.wrapMode = c.wrap;
        EXPECT_EQ(t.GetPixel(c.x, c.y), c.expected) << c.x << ", " << c.y;
    }
    t.wrapMode = TextureWrapMode::Clamp;
    // Halfway between the bottom texels' centres.
    const Color mid = t.GetPixelBilinear(0.5f, 0.25f);
    // On a 2-texel axis u = 0.5 lands at 0.5 * 2 - 0.5 = 0.5, midway between black and red. v =
    // 0.25 lands at 0, exactly on the bottom row, so no green may leak in from the row above.
    EXPECT_NEAR(mid.r, 0.5f, 0.01f);
    EXPECT_NEAR(mid.g, 0.0f, 0.01f);
    const uint64_t before = t.version();
    t.Apply();
    EXPECT_GT(t.version(), before) << "Apply sends the pixels up again";
}

TEST(TextureTest, SizesBelowOneBecomeOneWhitePixel) {
    Texture t(0, -4);
    EXPECT_EQ(t.width(), 1);
    EXPECT_EQ(t.height(), 1);
    EXPECT_EQ(t.GetPixel(0, 0), Color32(255, 255, 255, 255));
}

// A blank texture reads as opaque white everywhere although its pixel array is empty. SetPixel on
// it is ignored and does not allocate the array.
TEST(TextureTest, ABlankTextureHasItsSizeButStoresNoPixels) {
    Texture t(64, 32, TexturePixels::Blank);
    EXPECT_EQ(t.width(), 64);
    EXPECT_EQ(t.height(), 32);
    EXPECT_TRUE(t.isBlank());
    EXPECT_TRUE(t.pixels().empty());
    t.SetPixel(3, 4, {0, 0, 0, 0});
    EXPECT_EQ(t.GetPixel(3, 4), Color32(255, 255, 255, 255));
    EXPECT_NEAR(t.GetPixelBilinear(0.3f, 0.7f).a, 1.0f, 1e-6f);
    EXPECT_FALSE(Texture(2, 2).isBlank());
}

// AddSubMesh appends its indices to the shared triangles array. The three indices already there
// become sub-mesh 0 (start 0, count 3) and the new ones sub-mesh 1 (start 3, count 3).
TEST(SubMeshTest, TheFirstAddedSubMeshSplitsOffTheTrianglesAlreadyThere) {
    Mesh mesh;
    mesh.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    mesh.triangles = {0, 1, 2};
    EXPECT_EQ(mesh.subMeshCount(), 1);
    EXPECT_EQ(mesh.GetSubMesh(0).indexCount, 3);
    mesh.AddSubMesh({0, 2, 3});
    ASSERT_EQ(mesh.subMeshCount(), 2);
    EXPECT_EQ(mesh.GetSubMesh(0).indexStart, 0);
    EXPECT_EQ(mesh.GetSubMesh(0).indexCount, 3);
    EXPECT_EQ(mesh.GetSubMesh(1).indexStart, 3);
    EXPECT_EQ(mesh.GetSubMesh(1).indexCount, 3);
    EXPECT_EQ(mesh.GetSubMesh(2).indexCount, 0) << "past the last sub-mesh";
    // A range left behind by shrunk triangles is cut to what is there.
    mesh.triangles.resize(4);
    // Sub-mesh 1 starts at index 3, so only one of its indices is left. That is no whole triangle,
    // and the count drops to 0.
    EXPECT_EQ(mesh.GetSubMesh(1).indexCount, 0);
    mesh.Clear();
    EXPECT_EQ(mesh.subMeshCount(), 1);
}

}  // namespace
