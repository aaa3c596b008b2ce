/*
 * Builds the game's road content and checks it first as data, then at work. The data tests cover
 * prices, fog, traffic timing, lane offsets, meshes, colliders and the way pieces join: a piece
 * may follow another when its start socket equals the other's end socket. The last two tests feed
 * the same sets to a road generator, in a long drive on each road and in a scene that gets its set
 * from the terrain type. The fixture builds the content before each test body, so roads and
 * resource folders can be read at once.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/road_content.h"
#include "game/content/road_segment_builder.h"
#include "game/world/road_scriptable.h"
#include "game/world/terrain_generator.h"
#include "tests/game/world/road_test_support.h"

namespace Korvane {
namespace {

using RoadTest::ErrorLines;

class RoadContentTest : public RoadTest::RoadFixture {
protected:
    void SetUp() override {
        RoadFixture::SetUp();
        BuildRoadContent();
    }

    // Returns the templates' own components, not placed copies, in template order. A template
    // without a RoadSegment gives a null entry, which the socket test asserts against.
    static std::vector<RoadSegment*> SegmentsOf(const RoadScriptable& road) {
        std::vector<RoadSegment*> out;
        for (const auto& templ : road.config->Templates()) out.push_back(templ->GetComponent<RoadSegment>());
        return out;
    }
    // Gives null when the segment has no child of that name, so callers assert on the result
    // before reading its components.
    static const Engine::GameObject* Child(const RoadSegment* segment, const char* name) {
        const Engine::Transform* t = segment->transform()->Find(name);
        return t ? t->gameObject() : nullptr;
    }
};

TEST_F(RoadContentTest, FourRoadsWithTheirOwnSceneryPricesAndTraffic) {
    ErrorLines errors;
    // The build in SetUp ran before the error collector existed. Clearing the resources and
    // building again lets the collector see whatever the build logs.
    Engine::Resources::Clear();
    BuildRoadContent();
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();

    const auto roads = AllRoads();
    ASSERT_EQ(roads.size(), 4u);
    std::set<TerrainType> terrains;
    std::set<std::string> names;
    // Sets drop duplicates, so a final size of 4 proves that no two roads share a value. For the
    // timings the whole tuple counts: two roads may agree on some of the four numbers as long as
    // one differs.
    std::set<std::tuple<float, float, float, float>> timings;
    int openByDefault = 0;
    for (size_t i = 0; i < roads.size(); ++i) {
        const RoadScriptable& road = *roads[i];
        SCOPED_TRACE(road.name);
        // A road's id doubles as its index in AllRoads, so the order of that list has to follow
        // the enum.
        EXPECT_EQ(static_cast<size_t>(road.Id()), i);
        EXPECT_EQ(FindRoad(road.Id()), roads[i]);
        terrains.insert(road.TerrainType());
        names.insert(road.Name());
        EXPECT_FALSE(road.Name().empty());
        if (road.IsOpenByDefault()) {
            ++openByDefault;
        } else {
            EXPECT_GT(road.Price(), 0) << "a road that is not open is bought";
        }
        ASSERT_TRUE(road.Setup());
        ASSERT_TRUE(road.Config());
        const IRoadSetup& s = *road.Setup();
        // Minimum and maximum may be equal, which makes the value fixed. The fog is stricter and
        // needs a real distance between start and end.
        EXPECT_LE(s.MinCarSameLaneSpawnDelay(), s.MaxCarSameLaneSpawnDelay());
        EXPECT_LE(s.MinCarOppositeLaneSpawnDelay(), s.MaxCarOppositeLaneSpawnDelay());
        EXPECT_LE(s.MinZOffset(), s.MaxZOffset());
        EXPECT_LT(s.FogStart(), s.FogEnd());
        EXPECT_FLOAT_EQ(s.FogColor().a, 1.0f);
        timings.insert({s.MinCarSameLaneSpawnDelay(), s.MaxCarOppositeLaneSpawnDelay(), s.SpeedMultiplier(),
                        s.MaxAutoChangeLaneDelay()});
        // The night city's haze is dark; the day sceneries' are light.
        if (road.TerrainType() == TerrainType::cityNight) {
            EXPECT_LT(s.FogColor().Grayscale(), 0.2f);
        } else {
            EXPECT_GT(s.FogColor().Grayscale(), 0.5f);
        }
    }
    EXPECT_EQ(terrains.size(), 4u) << "every scenery is used";
    EXPECT_EQ(names.size(), 4u);
    EXPECT_EQ(timings.size(), 4u) << "each road has its own traffic timing";
    EXPECT_GE(openByDefault, 1);
    // Together with the check above, this leaves 1 to 3 open roads: something to drive from the
    // start and something to buy.
    EXPECT_LT(openByDefault, 4);
}

TEST_F(RoadContentTest, EverySetStartsWithTwoLanesEachWayAndNeverDeadEnds) {
    for (const auto& road : AllRoads()) {
        SCOPED_TRACE(road->name);
        std::set<std::string> plain, ends;
        bool widens = false, narrows = false;
        for (const RoadSegment* segment : SegmentsOf(*road)) {
            ASSERT_NE(segment, nullptr);
            if (segment->IsPlain()) plain.insert(segment->StartSocket());
            // Every socket a piece ends in must also start a plain piece. If a set has \"22n\" to
            // \"32n\" but no plain \"32n\" piece, the generator has nothing plain to place while
            // the lane-change cooldown runs.
            ends.insert(segment->EndSocket());
            // The two directions are compared separately, since a total would hide a piece that
            // gains a lane on one side and loses one on the other. From \"22n\" to \"11n\" both
            // differences are -1, so the piece counts as narrowing.
            const int dSame = SameDirectionLanes(segment->EndSocket()) - SameDirectionLanes(segment->StartSocket());
            const int dOncoming = OncomingLanes(segment->EndSocket()) - OncomingLanes(segment->StartSocket());
            widens = widens || dSame > 0 || dOncoming > 0;
            narrows = narrows || dSame < 0 || dOncoming < 0;
        }
        EXPECT_TRUE(plain.contains("22n"));
        for (const std::string& socket : ends) EXPECT_TRUE(plain.contains(socket)) << socket << " has no plain piece";
        EXPECT_TRUE(widens);
        EXPECT_TRUE(narrows);
    }
    bool toSingleLanes = false;
    for (const RoadSegment* segment : SegmentsOf(*FindRoad(RoadType::SingleLaneTwoLanes)))
        toSingleLanes = toSingleLanes || (segment->StartSocket() == "22n" && segment->EndSocket() == "11n");
    EXPECT_TRUE(toSingleLanes) << "the two-way single-lane road narrows from 22n to one lane each way";
}

TEST_F(RoadContentTest, LanesMatchTheSocketDigits) {
    for (const auto& road : AllRoads()) {
        for (const RoadSegment* segment : SegmentsOf(*road)) {
            SCOPED_TRACE(segment->gameObject()->name());
            // A piece that changes the lane count lists only the lanes that run its whole length,
            // hence the smaller number per direction. From \"22n\" to \"11n\" that is 1 + 1 = 2
            // lanes.
            const int same = std::min(SameDirectionLanes(segment->StartSocket()), SameDirectionLanes(segment->EndSocket()));
            const int oncoming = std::min(OncomingLanes(segment->StartSocket()), OncomingLanes(segment->EndSocket()));
            ASSERT_EQ(static_cast<int>(segment->Lanes.size()), same + oncoming);
            for (int i = 0; i < same + oncoming; ++i) {
                const RoadLane& lane = segment->Lanes[static_cast<size_t>(i)];
                const bool opposite = i >= same;
                EXPECT_EQ(lane.IsOpposite(), opposite);
                // Lanes of the car's own direction come first in the list, then the oncoming ones,
                // each counted outwards from x = 0. With two each way, indices 0 to 3 give 0.5,
                // 1.5, -0.5 and -1.5.
                const float expectedX = opposite ? -0.5f - static_cast<float>(i - same) : 0.5f + static_cast<float>(i);
                EXPECT_FLOAT_EQ(lane.Offset().x, expectedX);
                EXPECT_FLOAT_EQ(lane.Offset().y, 0.0f);
            }
        }
    }
}

TEST_F(RoadContentTest, PiecesAreModelledWithMarkingsRailsAndASurfaceCollider) {
    for (const auto& road : AllRoads()) {
        for (const RoadSegment* segment : SegmentsOf(*road)) {
            SCOPED_TRACE(segment->gameObject()->name());
            const float length = segment->SegmentLength();
            EXPECT_GT(length, 0.0f);
            EXPECT_FLOAT_EQ(std::fmod(length, 5.0f), 0.0f) << "the dash pattern runs on across pieces";

            ASSERT_EQ(segment->guardRails.size(), 1u) << "both sides' rails, shown and hidden together";
            // Templates keep their rails switched off; it is the generator that turns them on for
            // the covered part of the window.
            for (const auto& rail : segment->guardRails) {
                EXPECT_FALSE(rail->activeSelf());
                EXPECT_EQ(rail->GetComponentsInChildren<Engine::MeshFilter>(true).size(), 2u);
            }

            const Engine::GameObject* asphalt = Child(segment, "Asphalt");
            const Engine::GameObject* markings = Child(segment, "Lane Markings");
            ASSERT_NE(asphalt, nullptr);
            ASSERT_NE(markings, nullptr);
            ASSERT_NE(Child(segment, "Shoulders"), nullptr);
            const auto& asphaltMesh = asphalt->GetComponent<Engine::MeshFilter>()->mesh;
            const auto& markingMesh = markings->GetComponent<Engine::MeshFilter>()->mesh;
            EXPECT_FALSE(asphaltMesh->triangles.empty());
            EXPECT_FALSE(markingMesh->triangles.empty());
            EXPECT_EQ(markingMesh->normals.size(), markingMesh->vertices.size());
            // Paint lies on the asphalt, inside its edges, and has a material of its own.
            EXPECT_GT(markingMesh->bounds().min().y, asphaltMesh->bounds().max().y);
            EXPECT_GE(markingMesh->bounds().min().x, asphaltMesh->bounds().min().x);
            EXPECT_LE(markingMesh->bounds().max().x, asphaltMesh->bounds().max().x);
            EXPECT_NE(markings->GetComponent<Engine::MeshRenderer>()->material(),
                      asphalt->GetComponent<Engine::MeshRenderer>()->material());

            const auto* collider = segment->GetComponent<Engine::BoxCollider>();
            ASSERT_NE(collider, nullptr);
            EXPECT_EQ(segment->gameObject()->layer(), RoadSegment::kSurfaceLayer);
            // The top of the box is its centre plus half its height and must not rise above the
            // road plane at y = 0. A box 1 high centred at -0.5 just fits.
            EXPECT_LE(collider->center().y + collider->size().y * 0.5f, 0.0f);
            // With the same length as the segment, the colliders of neighbouring pieces meet end
            // to end.
            EXPECT_FLOAT_EQ(collider->size().z, length);
            // Extents are half sizes, so they are doubled to get the full asphalt width.
            EXPECT_GE(collider->size().x, asphaltMesh->bounds().extents.x * 2.0f);
        }
    }
}

TEST_F(RoadContentTest, TheFallbackFoldersHoldTheDesertAndTheNightSets) {
    struct Case {
        const char* folder;
        RoadType road;
    };
    for (Case c : {Case{"Road Segments", RoadType::Highway}, Case{"Road Segments Night", RoadType::HighwayNight}}) {
        SCOPED_TRACE(c.folder);
        const auto inFolder = Engine::Resources::LoadAll(c.folder);
        // The sets hold pointers, so folder and road must share the very same template objects;
        // equal copies would fail. Order plays no part.
        std::set<const Engine::GameObject*> fromFolder(inFolder.begin(), inFolder.end());
        std::set<const Engine::GameObject*> fromSet;
        for (const auto& templ : FindRoad(c.road)->config->templates) fromSet.insert(templ.Get());
        // Two empty sets would compare equal, so the folder is first shown to hold something.
        EXPECT_FALSE(fromFolder.empty());
        EXPECT_EQ(fromFolder, fromSet);
    }
}

// Long drives on every road: sockets always chain, lane changes come up, nothing is logged.
TEST_F(RoadContentTest, EveryRoadDrivesOnWithoutContentErrors) {
    for (const auto& road : AllRoads()) {
        SCOPED_TRACE(road->name);
        ErrorLines errors;
        RoadGenerator* generator = Generator(road->config);
        generator->InitializeRoad();
        std::set<std::string> sockets;
        int changes = 0;
        const RoadSegment* previousLast = nullptr;
        for (int i = 0; i < 1500; ++i) {
            // 1500 steps of 5 m make 7500 m. One call recycles at most one segment, so looking at
            // the last segment after each step misses no new piece.
            generator->UpdateSystem(5.0f);
            const auto& segments = generator->Segments();
            ASSERT_EQ(segments.size(), 20u);
            const RoadSegment* last = segments.back().Get();
            ASSERT_EQ(last->StartSocket(), segments[segments.size() - 2]->EndSocket());
            sockets.insert(last->EndSocket());
            // A piece stays last for several steps; comparing with the previous pointer counts
            // each lane change once.
            if (last != previousLast && !last->IsPlain()) ++changes;
            previousLast = last;
        }
        EXPECT_GT(RoadGenerator::SegmentsRecycled(), 100);
        EXPECT_GE(sockets.size(), 3u);
        EXPECT_GT(changes, 0);
        EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();
        // Each road is driven by a generator of its own, so the old one is destroyed and a step is
        // run before the next is created.
        Engine::Object::Destroy(generator->gameObject());
        Engine::Runtime::Step(1.0 / 50.0);
    }
}

TEST_F(RoadContentTest, TheGameSceneGetsAGeneratorAndItsOwnFog) {
    struct Case {
        TerrainType terrain;
        const char* onlyInThatSet;  // a socket only the expected fallback set uses
    };
    // The scene callback captures this variable by reference and reads it when the scene loads, so
    // one registration serves all cases. It must be set before LoadScene.
    TerrainType terrain = TerrainType::desert;
    Engine::SceneManager::RegisterScene(1, "Race", [&terrain](Engine::Scene& scene) {
        Engine::GameObject::Create("TerrainGenerator", &scene)->AddComponent<TerrainGenerator>()->terrainType = terrain;
        AddRoadToGameScene(scene);
    });
    for (Case c : {Case{TerrainType::desert, "23n"}, Case{TerrainType::cityNight, "33n"}, Case{TerrainType::cityDay, "33n"}}) {
        SCOPED_TRACE(ToString(c.terrain));
        // Without the reset, fog left on by the previous case could satisfy the fog check below.
        Engine::RenderSettings::ResetForTests();
        terrain = c.terrain;
        Engine::SceneManager::LoadScene(1);

        RoadGenerator* generator = RoadGenerator::Instance();
        ASSERT_NE(generator, nullptr);
        EXPECT_EQ(generator->drawDistance, 20);
        EXPECT_FLOAT_EQ(generator->guardRailsCoverage, 0.5f);
        EXPECT_EQ(generator->laneChanging, 5);
        EXPECT_TRUE(generator->SocketSegmentTemplates().contains(c.onlyInThatSet));
        EXPECT_TRUE(Engine::RenderSettings::fog());
        generator->InitializeRoad();
        EXPECT_EQ(generator->Segments().size(), 20u);
    }
}

}  // namespace
}  // namespace Korvane
