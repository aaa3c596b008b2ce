// The environment generator: how long an environment lasts, whose props a tile gets, and the particle
// effect every road segment carries.
#include <map>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "game/shared/object_pooler.h"
#include "game/world/environment_generator.h"
#include "game/world/road_segment.h"
#include "tests/game/world/terrain_test_support.h"

namespace Korvane::WorldTest {
namespace {

// Calls the generator directly on hand-made tiles and road segments, with no road running.
// Generate(tile) counts environmentChangeTrigger down, picks a new environment when it has run
// out, and puts that environment's props on the tile. Generate(segment) attaches the current
// environment's particle effect, taken from a pool. Both share currentRoadEnvironment, so what a
// segment gets depends on the tiles generated before it. Tests that reuse the tile return its
// props after each round.
class EnvironmentGeneratorTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        generator = Engine::GameObject::Create("EnvironmentGenerator")->AddComponent<EnvironmentGenerator>();
        tile = MakeTile();
    }

    // An environment whose only prop kind is a line of `templateName`, so its props tell it apart.
    static RoadEnvironment Lined(const std::string& templateName, Engine::GameObject* effect = nullptr) {
        RegisterProp(templateName);
        RoadEnvironment environment;
        // The environment carries the same name as its prop template, so a placed prop's name can
        // be compared directly with environmentName.
        environment.environmentName = templateName;
        environment.particleSistem = effect;
        LinearProp line;
        line.templateName = templateName;
        environment.linearProps.push_back(line);
        return environment;
    }

    // startSpeed matters because the generator divides the segment length by it to get the
    // particle lifetime.
    static Engine::GameObject* RegisterEffect(const std::string& name, float startSpeed) {
        Engine::GameObject* templ = RegisterProp(name);
        templ->AddComponent<Engine::ParticleSystem>()->startSpeed = startSpeed;
        return templ;
    }

    // A road piece at `z`, `length` long.
    static RoadSegment* MakeSegment(float z, float length) {
        Engine::GameObject* go = Engine::GameObject::Create("Segment");
        go->transform()->SetPosition({0, 0, z});
        auto* segment = go->AddComponent<RoadSegment>();
        Engine::GameObject* end = Engine::GameObject::Create("Connection Point");
        end->transform()->SetParent(go->transform(), false);
        // The connection point marks the far end: a segment at z = 40 with length 30 ends at world
        // z = 70.
        end->transform()->SetLocalPosition({0, 0, length});
        segment->connectionPoint = end->transform();
        return segment;
    }

    EnvironmentGenerator* generator = nullptr;
    TerrainTile* tile = nullptr;
};

// With (3, 6) an environment lasts the integer part of a draw in [3, 6] tiles: 3, 4 or 5, and 6 only on an
// exact draw, before the next random choice.
TEST_F(EnvironmentGeneratorTest, AnEnvironmentLastsTheIntegerPartOfADrawInTheLengthRange) {
    generator->roadEnvironments.push_back(Lined("Test/A"));
    generator->roadEnvironments.push_back(Lined("Test/B"));
    generator->environmentLengthMinMax = {3, 6};
    std::map<int, int> lengths;
    // The starting -1 keeps the first choice from being recorded as the end of a run. With a
    // length of 3, the counter reads 1, 2 and 3 after the three tiles, and the next choice records
    // 3.
    int sinceChoice = -1;
    for (int i = 0; i < 3000; ++i) {
        // Read before Generate, which changes the counter; zero or less means this tile makes a
        // new choice.
        const bool chooses = generator->environmentChangeTrigger <= 0;
        generator->Generate(tile);
        ReturnProps(tile);
        if (chooses) {
            if (sinceChoice > 0) ++lengths[sinceChoice];
            sinceChoice = 0;
        }
        ++sinceChoice;
    }
    // Runs average about 4 tiles, so 3000 tiles give some 750 runs, about 250 of each length. A
    // floor of 100 leaves plenty of room for chance.
    EXPECT_GT(lengths[3], 100);
    EXPECT_GT(lengths[4], 100);
    EXPECT_GT(lengths[5], 100);
    for (const auto& [length, count] : lengths) {
        EXPECT_GE(length, 3);
        EXPECT_LE(length, 6);
        if (length == 6) {
            EXPECT_LE(count, 1);
        }
    }
}

TEST_F(EnvironmentGeneratorTest, TheFirstTileChoosesAnEnvironmentAndEachTileGetsTheCurrentOnesProps) {
    for (const char* name : {"Test/A", "Test/B", "Test/C"}) generator->roadEnvironments.push_back(Lined(name));
    std::set<int> chosen;
    for (int i = 0; i < 200; ++i) {
        const int before = generator->environmentChangeTrigger;
        generator->Generate(tile);
        if (i == 0) {
            // The counter starts at 0, so the very first tile makes a choice. A value of 2 or more
            // afterwards means at least two further tiles keep that environment.
            EXPECT_EQ(before, 0);
            EXPECT_GE(generator->environmentChangeTrigger, 2);
        }
        const RoadEnvironment& current = generator->roadEnvironments[static_cast<size_t>(generator->currentRoadEnvironment)];
        // The line puts one prop on each row but the last, so nine here.
        ASSERT_EQ(tile->Props().size(), 9u);
        for (const auto& prop : tile->Props()) EXPECT_EQ(prop->name(), current.environmentName);
        chosen.insert(generator->currentRoadEnvironment);
        ReturnProps(tile);
    }
    // Over 200 tiles every environment has to come up, so none of the three indices is out of the
    // draw's reach.
    EXPECT_EQ(chosen, (std::set<int>{0, 1, 2}));
}

TEST_F(EnvironmentGeneratorTest, WithoutEnvironmentsTilesOnlyCountDown) {
    generator->Generate(tile);
    generator->Generate(tile);
    // With nothing to choose, the counter is never reset and simply goes below zero, one step per
    // tile.
    EXPECT_EQ(generator->environmentChangeTrigger, -2);
    EXPECT_TRUE(tile->Props().empty());
    RoadSegment* segment = MakeSegment(0, 30);
    generator->Generate(segment);
    EXPECT_EQ(segment->AttachedPS(), nullptr);
}

TEST_F(EnvironmentGeneratorTest, ASegmentGetsTheEffectAtItsFarEndFacingBackWithALifetimeToCrossIt) {
    generator->roadEnvironments.push_back(Lined("Test/A", RegisterEffect("Test/Dust", 6.0f)));
    RoadSegment* segment = MakeSegment(40, 30);
    generator->Generate(segment);
    Engine::ParticleSystem* ps = segment->AttachedPS();
    ASSERT_TRUE(ps);
    EXPECT_TRUE(ps->gameObject()->activeSelf());
    EXPECT_EQ(ps->transform()->position(), Engine::Vector3(0, 0, 70));
    // Turned by 180 degrees, the effect at the far end blows back over the segment towards its
    // start.
    EXPECT_LT(Engine::Quaternion::Angle(ps->transform()->rotation(), Engine::Quaternion::Euler(0, 180, 0)), 0.01f);
    // The time to cross the segment plus one second: 30 m at 6 m/s is 5 s, so 6 s in all.
    EXPECT_FLOAT_EQ(ps->startLifetime, 30.0f / 6.0f + 1.0f);
    EXPECT_TRUE(ps->IsEmitting());
}

TEST_F(EnvironmentGeneratorTest, AnEffectTheRoadDeactivatesIsReusedByTheNextSegment) {
    generator->roadEnvironments.push_back(Lined("Test/A", RegisterEffect("Test/Dust", 5.0f)));
    RoadSegment* first = MakeSegment(0, 20);
    RoadSegment* second = MakeSegment(20, 25);
    generator->Generate(first);
    generator->Generate(second);
    ASSERT_TRUE(first->AttachedPS() && second->AttachedPS());
    // Both effects are in use at the same time, so the pool must supply two separate copies.
    EXPECT_NE(first->AttachedPS(), second->AttachedPS());

    Engine::ParticleSystem* returned = first->AttachedPS();
    // Deactivating the object is the only signal that returns it to the pool; nothing tells the
    // generator.
    returned->gameObject()->SetActive(false);
    RoadSegment* third = MakeSegment(45, 10);
    generator->Generate(third);
    EXPECT_EQ(third->AttachedPS(), returned);
    // The lifetime is worked out again on reuse: 3 s for this 10 m segment, where the first 20 m
    // segment had 5 s.
    EXPECT_FLOAT_EQ(returned->startLifetime, 10.0f / 5.0f + 1.0f);
    // Still two copies after three segments, so the third did not make a new one.
    EXPECT_EQ(generator->roadEnvironments[0].ParticlesPool()->Pool().size(), 2u);
}

TEST_F(EnvironmentGeneratorTest, SegmentsUseEnvironmentZeroUntilATileChoosesAndNothingWithoutAnEffect) {
    generator->roadEnvironments.push_back(Lined("Test/A", RegisterEffect("Test/Dust", 5.0f)));
    generator->roadEnvironments.push_back(Lined("Test/B"));
    RoadSegment* dusty = MakeSegment(0, 20);
    generator->Generate(dusty);
    EXPECT_TRUE(dusty->AttachedPS());

    // Set by hand, because a choice made through a tile would be random.
    generator->currentRoadEnvironment = 1;
    RoadSegment* clear = MakeSegment(20, 20);
    generator->Generate(clear);
    EXPECT_EQ(clear->AttachedPS(), nullptr);
}

// The road hands an effect back by deactivating the particle system's own object.
TEST_F(EnvironmentGeneratorTest, AnEffectWithoutAParticleSystemOnItsRootIsHandedBackAtOnce) {
    // RegisterProp alone adds no particle system, so the copy has nothing that could be attached
    // to the segment.
    Engine::GameObject* effect = RegisterProp("Test/Broken Effect");
    generator->roadEnvironments.push_back(Lined("Test/A", effect));
    RoadSegment* segment = MakeSegment(0, 20);
    generator->Generate(segment);
    EXPECT_EQ(segment->AttachedPS(), nullptr);
    // A copy left active would count as in use and, with no segment holding it, would never come
    // back to the pool.
    for (const auto& pooled : generator->roadEnvironments[0].ParticlesPool()->Pool()) EXPECT_FALSE(pooled->activeSelf());
}

}  // namespace
}  // namespace Korvane::WorldTest
