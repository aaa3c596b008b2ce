// The three prop kinds: how many copies a tile gets, where they go, and how their pools fill.
#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "game/shared/object_pooler.h"
#include "game/world/environment_group_prop.h"
#include "game/world/environment_linear_prop.h"
#include "game/world/environment_random_prop.h"
#include "game/world/environment_road.h"
#include "tests/game/world/terrain_test_support.h"

namespace Korvane::WorldTest {
namespace {

// Places each kind of prop on a test tile and checks the number, position, turn and scale of the
// copies, as well as the pools they come from. PlaceOn fills the kind's pool when first needed and
// adds the placed copies to the tile's Props(). ReturnProps then frees them for the next round, so
// most loops alternate the two. Placement is random, so counts are checked over many tiles with
// wide margins, or a huge spawnProbability makes placement all but certain.
class EnvironmentPropsTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterProp("Test/Cactus");
        RegisterProp("Test/Rock");
        RegisterProp("Test/Pebble");
        tile = MakeTile();
    }

    // Copies placed on each of `tiles` fresh tiles, with every copy returned before the next tile.
    std::map<int, int> CountsPerTile(EnvironmentProp& prop, int tiles) {
        std::map<int, int> histogram;
        for (int i = 0; i < tiles; ++i) {
            prop.PlaceOn(*tile);
            // Counted before the copies are returned, so each entry is the number placed by one
            // PlaceOn call.
            ++histogram[static_cast<int>(tile->Props().size())];
            ReturnProps(tile);
        }
        return histogram;
    }

    TerrainTile* tile = nullptr;
};

struct CountCase {
    float spawnProbability;
    int most;  // the largest count short of an exact draw of spawnProbability
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// CountCase.
void PrintTo(const CountCase& c, std::ostream* out) { *out << "probability " << c.spawnProbability; }

class RandomPropCountTest : public EnvironmentPropsTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(RandomPropCountTest, PlacesTheIntegerPartOfADrawUpToTheProbability) {
    RandomProp prop;
    prop.templateName = "Test/Cactus";
    prop.spawnProbability = GetParam().spawnProbability;
    const auto histogram = CountsPerTile(prop, 4000);
    // Each count must reach half its fair share. For probability 5 the counts 0 to 4 should each
    // come up about 800 times in 4000 tiles, and the floor is 400.
    for (int n = 0; n <= GetParam().most; ++n) EXPECT_GT(histogram.count(n) ? histogram.at(n) : 0, 4000 / (GetParam().most + 1) / 2) << n;
    // An exact draw of the top value is possible but all but never happens.
    const int beyond = histogram.rbegin()->first;
    // The map is ordered, so its last key is the largest count seen. For probability 0.5 the cast
    // gives 0, so no tile may hold a copy.
    EXPECT_LE(beyond, static_cast<int>(GetParam().spawnProbability));
    if (beyond > GetParam().most) {
        EXPECT_LE(histogram.at(beyond), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Probabilities, RandomPropCountTest, ::testing::Values(CountCase{2, 1}, CountCase{5, 4}, CountCase{0.5f, 0}));

TEST_F(EnvironmentPropsTest, RandomPropsSitOnTileVerticesInWorldSpacePlusTheOffset) {
    RandomProp prop;
    prop.templateName = "Test/Cactus";
    prop.spawnProbability = 5;
    prop.offset = {0, 0.5f, 0};
    const Engine::Vector3 origin = tile->transform()->position();
    int placed = 0;
    for (int i = 0; i < 50; ++i) {
        prop.PlaceOn(*tile);
        for (const auto& copy : tile->Props()) {
            // Taking off the tile's origin and the offset leaves the bare vertex position, which
            // has to be a whole grid point.
            const Engine::Vector3 local = copy->transform()->position() - origin - prop.offset;
            // Columns 1, 2, 8 and 9 of a 10-wide tile at distance 1; never the last row.
            EXPECT_TRUE(local.x == 1 || local.x == 2 || local.x == 8 || local.x == 9) << local.x;
            EXPECT_EQ(local.y, 0.0f);
            // Rows run towards negative z, so 0 to -8 are the first nine rows and -9 would be the
            // excluded last one.
            EXPECT_TRUE(local.z <= 0 && local.z >= -8) << local.z;
            EXPECT_EQ(copy->name(), "Test/Cactus");
            ++placed;
        }
        ReturnProps(tile);
    }
    // Keeps the test from passing merely because no copy was ever placed.
    EXPECT_GT(placed, 0);
}

TEST_F(EnvironmentPropsTest, AGroupPropMakesAGroupOnAboutHalfTheTilesAtProbabilityTwo) {
    GroupProp prop;
    prop.templateName = "Test/Rock";
    const auto histogram = CountsPerTile(prop, 2000);
    const int bare = histogram.count(0) ? histogram.at(0) : 0;
    // About 1000 of the 2000 tiles should stay bare. The standard deviation is about 22, so a
    // margin of 150 is practically never missed by chance.
    EXPECT_GT(bare, 850);
    EXPECT_LT(bare, 1150);
    // Both ends of [groupMinSize, groupMaxSize] happen.
    EXPECT_GT(histogram.count(4), 0u);
    EXPECT_GT(histogram.count(10), 0u);
    // The sizes just outside the range must never occur, so both limits are inclusive and a tile
    // gets no more than one group.
    EXPECT_EQ(histogram.count(3) + histogram.count(11), 0u);
}

// The extra members lie within n / 2 + 1 of the first one, 0.3 lower.
TEST_F(EnvironmentPropsTest, AGroupSpreadsWithinHalfItsSizePlusOne) {
    for (int size : {1, 4, 5, 9}) {
        GroupProp prop;
        prop.templateName = "Test/Rock";
        // A draw below 1 leaves the tile bare, which at this probability happens about once in a
        // million tiles.
        prop.spawnProbability = 1e6f;
        prop.groupMinSize = prop.groupMaxSize = size;
        float widest = 0;
        for (int i = 0; i < 100; ++i) {
            prop.PlaceOn(*tile);
            const auto& props = tile->Props();
            ASSERT_EQ(props.size(), static_cast<size_t>(size));
            // Relies on the group's first member being added to the tile first, as the others are
            // measured from it.
            const Engine::Vector3 first = props.front()->transform()->position();
            for (size_t m = 1; m < props.size(); ++m) {
                const Engine::Vector3 p = props[m]->transform()->position();
                EXPECT_FLOAT_EQ(p.y, first.y - 0.3f);
                const float spread = std::hypot(p.x - first.x, p.z - first.z);
                // The halving is integer division: sizes 4 and 5 both allow 3, and size 9 allows
                // 5.
                EXPECT_LE(spread, static_cast<float>(size / 2 + 1) + 1e-4f);
                widest = std::max(widest, spread);
            }
            ReturnProps(tile);
        }
        // A group of one has no extra members, so widest stays 0. For larger groups the check
        // below makes sure members really spread out; for size 9 one must lie more than 3 away.
        if (size > 1) {
            EXPECT_GT(widest, 0.6f * static_cast<float>(size / 2 + 1)) << size;
        }
    }
}

TEST_F(EnvironmentPropsTest, AGroupAddsItsSupportingTemplatesToItsPoolOnce) {
    GroupProp prop;
    prop.templateName = "Test/Rock";
    prop.supportingTemplates = {"Test/Pebble", "Test/Cactus"};
    prop.spawnProbability = 1e6f;
    // A group of three uses each of the three pooled objects once, so the pool has no need to
    // grow.
    prop.groupMinSize = prop.groupMaxSize = 3;
    for (int i = 0; i < 20; ++i) {
        prop.PlaceOn(*tile);
        ReturnProps(tile);
    }
    ASSERT_TRUE(prop.ObjectsPool());
    std::vector<std::string> names;
    for (const auto& pooled : prop.ObjectsPool()->Pool()) names.push_back(pooled->name());
    // The main template comes first, then the supporting ones in their given order. Adding them
    // again on each of the 20 rounds would make this list longer.
    EXPECT_EQ(names, (std::vector<std::string>{"Test/Rock", "Test/Pebble", "Test/Cactus"}));
}

// The expected column is the middle of the 10-wide tile plus lineIndex: 5 + 3 = 8, 5 - 3 = 2 and 5
// + 0 = 5.
struct LineCase {
    int lineIndex;
    int length;
    float column;
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << "line " << c.lineIndex << " on " << c.length << " rows"; }

class LinearPropTest : public EnvironmentPropsTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LinearPropTest, PlacesOnePropPerRowButTheLast) {
    // The tile sits at the world origin, so grid positions and world positions are the same in the
    // comparison below.
    TerrainTile* lined = MakeTile(10, GetParam().length, {0, 0, 0});
    LinearProp prop;
    prop.templateName = "Test/Pebble";
    prop.lineIndex = GetParam().lineIndex;
    prop.PlaceOn(*lined);
    const auto& props = lined->Props();
    ASSERT_EQ(props.size(), static_cast<size_t>(GetParam().length - 1));
    for (size_t row = 0; row < props.size(); ++row)
        EXPECT_EQ(props[row]->transform()->position(), Engine::Vector3(GetParam().column, 0, -static_cast<float>(row)));
}

// The two-row tile is the shortest case: leaving out the last row gives exactly one prop.
INSTANTIATE_TEST_SUITE_P(Lines, LinearPropTest,
                         ::testing::Values(LineCase{3, 10, 8}, LineCase{-3, 10, 2}, LineCase{0, 4, 5}, LineCase{3, 2, 8}));

TEST_F(EnvironmentPropsTest, RandomTurnsAreWholeDegreesAndScalesStayWithinTheMaximum) {
    LinearProp prop;
    prop.templateName = "Test/Pebble";
    prop.randomRotation = true;
    prop.randomScale = true;
    prop.maxScale = 2.5f;
    std::set<int> angles;
    for (int i = 0; i < 30; ++i) {
        prop.PlaceOn(*tile);
        for (const auto& copy : tile->Props()) {
            const Engine::Quaternion turn = copy->transform()->rotation();
            const float whole = std::round(turn.EulerAngles().y);
            // A turn about the vertical axis only, by whole degrees.
            EXPECT_LT(Engine::Quaternion::Angle(turn, Engine::Quaternion::Euler(0, whole, 0)), 0.05f);
            // Brings every angle into 0 to 359, so that -90 and 270, or 360 and 0, count as the
            // same turn.
            angles.insert((static_cast<int>(whole) % 360 + 360) % 360);
            const Engine::Vector3 s = copy->transform()->localScale();
            // One factor is used for all three axes, so props grow without being distorted.
            EXPECT_EQ(s.x, s.y);
            EXPECT_EQ(s.x, s.z);
            EXPECT_GE(s.x, 1.0f);
            EXPECT_LE(s.x, 2.5f);
        }
        ReturnProps(tile);
    }
    // 30 tiles with 9 props each give 270 draws. Spread over 360 degrees these should hit about
    // 190 different angles, so 100 is a loose floor.
    EXPECT_GT(angles.size(), 100u);
}

TEST_F(EnvironmentPropsTest, AKindThatIsOffPlacesNothingAndMakesNoPool) {
    RandomProp prop;
    prop.templateName = "Test/Cactus";
    prop.spawnProbability = 100;
    // The high probability would almost surely place copies, so an empty tile shows that this
    // switch decides before any draw or pool setup.
    prop.isGenerating = false;
    prop.PlaceOn(*tile);
    EXPECT_TRUE(tile->Props().empty());
    EXPECT_FALSE(prop.Initialized());
}

TEST_F(EnvironmentPropsTest, TheBaseKindPlacesOneCopyAtTheWorldOrigin) {
    EnvironmentProp prop;
    prop.templateName = "Test/Rock";
    prop.offset = {1, 2, 3};
    prop.PlaceOn(*tile);
    ASSERT_EQ(tile->Props().size(), 1u);
    // The base kind ignores where the tile is, so the copy's position is just the offset.
    EXPECT_EQ(tile->Props()[0]->transform()->position(), Engine::Vector3(1, 2, 3));
}

TEST_F(EnvironmentPropsTest, ACopyOfAnEnvironmentInUseKeepsItsKindsAndFillsItsOwnPools) {
    RoadEnvironment used;
    used.environmentName = "Test Desert";
    used.randomProps.resize(1);
    used.randomProps[0].templateName = "Test/Cactus";
    used.randomProps[0].spawnProbability = 3;
    used.PlaceProps(*tile);
    ASSERT_TRUE(used.Initialized());
    // Holds even when the draw places no copy, because the pool is set up whatever the count turns
    // out to be.
    ASSERT_TRUE(used.randomProps[0].Initialized());

    // Copied while the original is in use: settings must carry over, but pools and the collected
    // prop list must not.
    RoadEnvironment copy = used;
    EXPECT_EQ(copy.environmentName, "Test Desert");
    ASSERT_EQ(copy.randomProps.size(), 1u);
    EXPECT_EQ(copy.randomProps[0].templateName, "Test/Cactus");
    EXPECT_FALSE(copy.Initialized());
    EXPECT_TRUE(copy.Props().empty());
    EXPECT_FALSE(copy.randomProps[0].Initialized());
    EXPECT_EQ(copy.randomProps[0].ObjectsPool(), nullptr);

    ReturnProps(tile);
    copy.PlaceProps(*tile);
    ASSERT_EQ(copy.Props().size(), 1u);
    // Props() holds pointers into the environment's own vectors. A list taken over from the
    // original would still point at the original's kinds.
    EXPECT_EQ(copy.Props()[0], &copy.randomProps[0]);
    ASSERT_TRUE(copy.randomProps[0].ObjectsPool());
    EXPECT_NE(copy.randomProps[0].ObjectsPool(), used.randomProps[0].ObjectsPool());
}

TEST_F(EnvironmentPropsTest, PropsInUseAreNeverHandedOutTwice) {
    RandomProp prop;
    prop.templateName = "Test/Cactus";
    prop.spawnProbability = 5;
    std::set<Engine::GameObject*> seen;
    // Nothing is returned between the calls, so every copy stays in use and the pool has to keep
    // growing.
    for (int i = 0; i < 40; ++i) prop.PlaceOn(*tile);
    // insert reports false for a pointer already in the set, which would mean one object was
    // placed twice.
    for (const auto& copy : tile->Props()) EXPECT_TRUE(seen.insert(copy.Get()).second);
    // Equal sizes show that the pool made exactly as many copies as were needed, with none idle.
    EXPECT_EQ(prop.ObjectsPool()->Pool().size(), tile->Props().size());
}

TEST_F(EnvironmentPropsTest, AMissingTemplateIsLoggedAndPlacesNothing) {
    RandomProp prop;
    prop.templateName = "Test/Nowhere";
    prop.spawnProbability = 100;
    prop.PlaceOn(*tile);
    // The second call must fail quietly: a missing template is logged once, not on each attempt.
    prop.PlaceOn(*tile);
    EXPECT_TRUE(tile->Props().empty());
    EXPECT_EQ(Engine::Log::Errors().size(), 1u);
}

TEST_F(EnvironmentPropsTest, CopiesOfAKindStartWithoutThePoolOfTheOriginal) {
    RandomProp prop;
    prop.templateName = "Test/Cactus";
    prop.spawnProbability = 3;
    prop.PlaceOn(*tile);
    ASSERT_TRUE(prop.Initialized());
    // Sharing a pool would let two kinds hand out the same objects, so the copy takes the settings
    // and starts uninitialized.
    RandomProp copy = prop;
    EXPECT_FALSE(copy.Initialized());
    EXPECT_EQ(copy.ObjectsPool(), nullptr);
    EXPECT_EQ(copy.spawnProbability, 3.0f);
    EXPECT_EQ(copy.templateName, "Test/Cactus");
}

}  // namespace
}  // namespace Korvane::WorldTest
