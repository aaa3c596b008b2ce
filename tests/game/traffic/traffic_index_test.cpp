// The traffic's look-ahead without a physics query finds what the box sweep through the world finds.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "game/traffic/ai_car.h"
#include "game/traffic/traffic_index.h"
#include "tests/game/game_test.h"

namespace Korvane {
namespace {

// One car to place. The defaults make an ordinary traffic car facing +z, so a row of the table
// spells out only what differs.
struct Body {
    Engine::Vector3 position;
    bool oncoming = false;
    int layer = AICar::kTrafficLayer;
    Engine::Vector3 size{1.8f, 1.4f, 4.4f};
};

// Kept apart from -1 so that such a row still demands a find: kEither != -1 holds, and only the
// check of which body it was is left out.
constexpr int kEither = -2;

struct AheadCase {
    const char* name;
    bool oncoming;            // the asking car faces -z
    std::vector<Body> others;
    int expected;             // index into `others`, -1 for nothing, kEither where the sweep's order decides
};

class TrafficIndexTest : public Testing::GameTest, public ::testing::WithParamInterface<AheadCase> {
protected:
    // Builds the car with its origin on the ground between the wheels. The box is raised so its
    // underside stays 0.2 above the origin whatever its height: the default 1.4 gives a centre at
    // 0.9 and a top at 1.6.
    static Engine::GameObject* Place(const Body& b) {
        Engine::GameObject* go = Engine::GameObject::Create("Car");
        go->SetLayer(b.layer);
        go->transform()->SetPosition(b.position);
        if (b.oncoming) go->transform()->SetRotation(Engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
        auto* body = go->AddComponent<Engine::Rigidbody>();
        body->SetUseGravity(false);
        auto* box = go->AddComponent<Engine::BoxCollider>();
        box->SetSize(b.size);
        box->SetCenter({0.0f, 0.2f + b.size.y * 0.5f, 0.0f});
        return go;
    }
};

TEST_P(TrafficIndexTest, FindsWhatTheSweepFinds) {
    const AheadCase& c = GetParam();
    // The asking car is on the traffic layer too, so both searches can meet its own box. The sweep
    // drops it as an overlap at the start, while the index is handed the collider to leave out.
    Engine::GameObject* self = Place({{1.8f, 0.0f, 0.0f}, c.oncoming});
    // Filled in the order of the row, because `expected` indexes this list.
    std::vector<Engine::GameObject*> others;
    for (const Body& b : c.others) others.push_back(Place(b));

    const Engine::Transform* own = self->transform();
    // Half sizes: from x 1.8 the path covers x -2.2 to 5.8, and its front face starts 2.5 ahead,
    // so a sweep of 12 ends at 14.5.
    const Engine::Vector3 halfExtents{4.0f, 2.0f, 2.5f};
    constexpr int kMask = 1 << AICar::kTrafficLayer;
    std::array<Engine::RaycastHit, 8> hits{};
    const int n = Engine::Physics::BoxCastNonAlloc(own->position(), halfExtents, own->forward(), hits.data(), 8, own->rotation(),
                                                   12.0f, kMask, Engine::QueryTriggerInteraction::Ignore,
                                                   Engine::StartOverlaps::Skip);
    const Engine::RaycastHit* swept = nullptr;
    // Takes the first hit with a positive distance, which relies on the sweep listing nearer hits
    // first.
    for (int i = 0; i < n && !swept; ++i)
        if (hits[static_cast<size_t>(i)].distance > 0.0f) swept = &hits[static_cast<size_t>(i)];

    TrafficAhead ahead;
    const bool found = TrafficIndex::Ahead(own->position(), own->rotation(), halfExtents, 12.0f, kMask,
                                           self->GetComponent<Engine::Collider>(), ahead);
    // Both checks must stop the test on failure: past them `swept` is known to be set whenever
    // `found` is, and it is dereferenced below.
    ASSERT_EQ(found, swept != nullptr);
    ASSERT_EQ(found, c.expected != -1);
    if (!found) return;
    EXPECT_EQ(ahead.collider, swept->collider);
    if (c.expected != kEither) {
        EXPECT_EQ(ahead.rigidbody, others[static_cast<size_t>(c.expected)]->GetComponent<Engine::Rigidbody>());
    }
    EXPECT_NEAR(ahead.distance, swept->distance, 0.02f);
}

// The rows sit close to the edges of the path. A car at x 6.7 is 1.8 wide, so its side lies at
// 5.8, just touching, and counts. One at z 16.7 is 4.4 long, so its tail lies at 14.5, right where
// the sweep ends, and does not. The car alongside at z 1 reaches from -1.2 to 3.2 and overlaps the
// starting box, so the one at z 9 is expected. Side by side at z 9, both cars are 4.3 away and
// neither is nearer.
INSTANTIATE_TEST_SUITE_P(
    Table, TrafficIndexTest,
    ::testing::Values(AheadCase{"Nothing", false, {}, -1},
                      AheadCase{"StraightAhead", false, {{{1.8f, 0.0f, 10.0f}}}, 0},
                      AheadCase{"NeighbouringLane", false, {{{5.4f, 0.0f, 8.0f}}}, 0},
                      AheadCase{"TwoLanesAcross", false, {{{9.0f, 0.0f, 8.0f}}}, -1},
                      AheadCase{"TooFar", false, {{{1.8f, 0.0f, 20.0f}}}, -1},
                      AheadCase{"Behind", false, {{{1.8f, 0.0f, -8.0f}}}, -1},
                      AheadCase{"AlongsideIsSkippedForTheOneAhead", false, {{{4.5f, 0.0f, 1.0f}}, {{1.8f, 0.0f, 9.0f}}}, 1},
                      AheadCase{"NearestOfTwo", false, {{{1.8f, 0.0f, 14.0f}}, {{2.5f, 0.0f, 9.0f}}}, 1},
                      AheadCase{"AnotherLayer", false, {{{1.8f, 0.0f, 8.0f}, false, 0}}, -1},
                      AheadCase{"HighAbove", false, {{{1.8f, 4.0f, 8.0f}}}, -1},
                      AheadCase{"OncomingLooksDownTheRoad", true, {{{1.8f, 0.0f, -9.0f}, true}, {{1.8f, 0.0f, 9.0f}}}, 0},
                      AheadCase{"TouchingTheSideOfThePath", false, {{{6.7f, 0.0f, 8.0f}}}, 0},
                      AheadCase{"JustPastTheEnd", false, {{{1.8f, 0.0f, 16.7f}}}, -1},
                      AheadCase{"TwoSideBySide", false, {{{0.3f, 0.0f, 9.0f}}, {{3.3f, 0.0f, 9.0f}}}, kEither},
                      AheadCase{"ALorry", false, {{{1.8f, 0.0f, 12.0f}, false, AICar::kTrafficLayer, {2.6f, 3.5f, 10.0f}}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Korvane
