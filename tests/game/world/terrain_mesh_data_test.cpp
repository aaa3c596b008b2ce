// The grid mesh record: its arrays, the engine mesh made from it, and the vertex pickers the props use.
#include <ostream>
#include <set>

#include <gtest/gtest.h>

#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/world/mesh_data.h"
#include "tests/game/world/terrain_test_support.h"

namespace Korvane::WorldTest {
namespace {

using MeshDataTest = WorldFixture;

TEST_F(MeshDataTest, AllocatesTwoTrianglesPerCell) {
    MeshData data(10, 7);
    EXPECT_EQ(data.vertices.size(), 70u);
    EXPECT_EQ(data.uvs.size(), 70u);
    // A 10 x 7 grid has 9 x 6 cells of two triangles, so 54 x 6 = 324 indices, all allocated
    // before any triangle is added.
    EXPECT_EQ(data.triangles.size(), static_cast<size_t>((6 * 10 - 6) * (7 - 1)));
    data.AddTriangle(1, 2, 3);
    data.AddTriangle(4, 5, 6);
    // The index advances by three per triangle, so it is also the slot where the next one starts;
    // the second triangle begins at slot 3.
    EXPECT_EQ(data.triangle_index, 6);
    EXPECT_EQ(data.triangles[3], 4);
}

TEST_F(MeshDataTest, TheEngineMeshCarriesTheArraysAndNormals) {
    MeshData data(2, 2);
    data.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, -1}, {1, 0, -1}};
    data.AddTriangle(0, 3, 2);
    data.AddTriangle(3, 0, 1);
    auto mesh = data.CreateMeshObject();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(data.mesh, mesh);
    EXPECT_EQ(mesh->vertices, data.vertices);
    EXPECT_EQ(mesh->triangles, data.triangles);
    ASSERT_EQ(mesh->normals.size(), 4u);
    // The winding the terrain uses faces up.
    for (const auto& n : mesh->normals) EXPECT_NEAR(n.y, 1.0f, 1e-5f);

    // Vertex 3 belongs to both triangles. Lifting it by 1 tilts their normals to (-1, 1, 0) and
    // (0, 1, 1) before scaling, which blend to a y of about 0.82, so stale normals would fail the
    // last check.
    auto moved = data.vertices;
    moved[3].y = 1.0f;
    data.RefreshMesh(moved);
    EXPECT_EQ(mesh->vertices[3].y, 1.0f);
    EXPECT_LT(mesh->normals[3].y, 0.99f);
}

TEST_F(MeshDataTest, LinearVertsCountColumnsFromTheCentre) {
    TerrainTile* tile = MakeTile(10, 10);
    const MeshData& data = tile->GetMeshData();
    struct Case {
        int xIndex, row;
        Engine::Vector3 expected;
    };
    // Column is width / 2 + xIndex, so {3, 4} gives 5 + 3 = 8 and z = -4. The results are in tile
    // space: the tile's own position of (100, 2, 50) is not added.
    for (const Case& c : {Case{0, 0, {5, 0, 0}}, Case{3, 4, {8, 0, -4}}, Case{-3, 8, {2, 0, -8}}, Case{4, 1, {9, 0, -1}}})
        EXPECT_EQ(data.GetLinearVert(c.xIndex, c.row), c.expected) << c.xIndex << "," << c.row;
}

TEST_F(MeshDataTest, AVertexOutsideTheGridIsLoggedAndReadsAsTheOrigin) {
    TerrainTile* tile = MakeTile(4, 3);
    EXPECT_EQ(tile->GetMeshData().Vertex(4, 0), Engine::Vector3::zero());
    EXPECT_EQ(tile->GetMeshData().Vertex(1, -1), Engine::Vector3::zero());
    EXPECT_EQ(Engine::Log::Errors().size(), 2u);
}

struct RandomVertCase {
    float distanceFromRoad;
    std::set<int> columns;
};

void PrintTo(const RandomVertCase& c, std::ostream* out) { *out << "distance " << c.distanceFromRoad; }

// WithParamInterface adds the parameter alone, because WorldFixture already brings the gtest base
// class.
class RandomVertTest : public WorldFixture, public ::testing::WithParamInterface<RandomVertCase> {};

// Width 10: a in {2, 3, 4}; d = a x distance clamped to [3, 5]; column 5 -/+ d, the right edge held at 9.
TEST_P(RandomVertTest, PicksColumnsBesideTheRoadAndNeverTheLastRow) {
    TerrainTile* tile = MakeTile(10, 10);
    std::set<int> columns, rows;
    // The sets must match exactly, so there are enough draws for every reachable column to turn
    // up; the seed set in SetUp keeps them repeatable.
    for (int i = 0; i < 3000; ++i) {
        const Engine::Vector3 v = tile->GetMeshData().GetRandomVert(GetParam().distanceFromRoad);
        columns.insert(static_cast<int>(v.x));
        rows.insert(static_cast<int>(-v.z));
    }
    EXPECT_EQ(columns, GetParam().columns);
    EXPECT_EQ(*rows.begin(), 0);
    EXPECT_EQ(*rows.rbegin(), 8);
}

// At 1.5 the products are 3, 4.5 and 6, giving d = 3, 4 and 5: the fraction is dropped before d is
// applied, which is how column 1 is reached.
INSTANTIATE_TEST_SUITE_P(Distances, RandomVertTest,
                         ::testing::Values(RandomVertCase{0.1f, {2, 8}}, RandomVertCase{1.0f, {1, 2, 8, 9}},
                                           RandomVertCase{1.5f, {0, 1, 2, 8, 9}}, RandomVertCase{10.0f, {0, 9}}));

TEST_F(MeshDataTest, ATileGivesItsMeshToItsRendererAndReturnsItsPropsWhenRemoved) {
    TerrainTile* tile = MakeTile(4, 4);
    auto* filter = tile->GetComponent<Engine::MeshFilter>();
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->mesh, tile->GetMeshData().mesh);
    ASSERT_TRUE(tile->GetComponent<Engine::MeshRenderer>());

    Engine::GameObject* prop = Engine::GameObject::Create("Prop");
    tile->Props().emplace_back(prop);
    // Taken while the tile is alive, because the raw pointer cannot tell afterwards that it has
    // gone.
    Engine::Ref<TerrainTile> handle = tile;
    tile->Destroy();
    EndFrame();
    // The prop must outlive its tile, switched off rather than destroyed, so it can be used again.
    EXPECT_FALSE(prop->activeSelf());
    EXPECT_TRUE(prop->IsAlive());
    EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace Korvane::WorldTest
