/*
 * Runs the planner on hand-built roads, players and cars, without a scene or a running engine.
 * Three helpers give the input, Plan turns it into a target x and a brake flag, and the tests
 * compare those with distances worked out from the same half widths. A negative conflictIn goes
 * with a line that meets nobody, and closeCallsLined counts the cars passed at close-call
 * distance.
 */
#include "game/devtools/driving_line_planner.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Korvane {
namespace {

// A two-lane carriageway (lanes at 1.8 and 5.4) with its shoulder, and a player at 144 km/h.
PlannerRoad TwoLanes() {
    PlannerRoad road;
    road.laneCentres = {1.8f, 5.4f};
    road.minX = 0.3f;
    road.maxX = 7.8f;
    return road;
}

// The sideways speed grows with the forward speed, 0.8 m/s at 40 and 0.5 m/s at 25, so a slower
// player needs longer for the same lane change.
PlannerPlayer Player(float x, float speed = 40.0f) {
    PlannerPlayer p;
    p.x = x;
    p.speed = speed;
    p.cruiseSpeed = speed + 8.0f;
    p.halfWidth = 0.85f;
    p.halfLength = 2.1f;
    p.passingLine = 1.2f;
    p.lateralSpeed = speed * 0.02f;
    return p;
}

PlannerCar Car(float x, float z, float velocityZ = 11.0f, float halfWidth = 0.9f) {
    PlannerCar c;
    c.x = x;
    c.z = z;
    c.velocityZ = velocityZ;
    c.halfWidth = halfWidth;
    c.halfLength = 2.3f;
    c.closeCallDistance = 1.8f;
    return c;
}

// With -1 as the preferred lane the nearest centre wins: 3.0 is 1.2 m from 1.8 and 2.4 m from 5.4.
// A preferred lane beats nearness, so 7.0 with lane 0 goes all the way to 1.8.
TEST(DrivingLinePlannerTest, WithoutTrafficTheLineSettlesOnALaneCentre) {
    const struct {
        float x;
        int preferred;
        float expected;
    } cases[] = {{3.0f, -1, 1.8f}, {4.8f, -1, 5.4f}, {1.8f, 1, 5.4f}, {7.0f, 0, 1.8f}};
    DrivingLinePlanner planner;
    for (const auto& c : cases) {
        PlannerRoad road = TwoLanes();
        road.preferredLane = c.preferred;
        const LinePlan plan = planner.Plan(Player(c.x), {}, road, c.x);
        EXPECT_FLOAT_EQ(plan.targetX, c.expected) << c.x << " preferred " << c.preferred;
        EXPECT_FALSE(plan.brake);
        EXPECT_LT(plan.conflictIn, 0.0f);
    }
}

TEST(DrivingLinePlannerTest, PassesASlowerCarAtTheSideDistanceOfACloseCall) {
    DrivingLinePlanner planner;
    const PlannerCar slow = Car(1.8f, 120.0f);
    const LinePlan plan = planner.Plan(Player(1.8f), {slow}, TwoLanes(), 1.8f);
    EXPECT_FALSE(plan.brake);
    EXPECT_LT(plan.conflictIn, 0.0f);
    EXPECT_EQ(plan.closeCallsLined, 1);
    // The two half widths take 1.75 m and the close call asks for 1.8 m. On the left even the road
    // edge at 0.3 is only 1.5 m from the slow car, so a line that stays on the road passes on the
    // right, near 3.6.
    const float side = std::fabs(plan.targetX - slow.x);
    EXPECT_LE(std::fabs(side - slow.closeCallDistance), planner.closeCallSlack);
    EXPECT_GE(side, 0.85f + slow.halfWidth + planner.minimumClearance);
}

TEST(DrivingLinePlannerTest, TooSlowForTricksItPassesWithoutLeaningIn) {
    DrivingLinePlanner planner;
    const PlannerCar slow = Car(1.8f, 90.0f, 5.0f);
    const LinePlan plan = planner.Plan(Player(1.8f, 15.0f), {slow}, TwoLanes(), 1.8f);
    EXPECT_EQ(plan.closeCallsLined, 0);
    EXPECT_GE(std::fabs(plan.targetX - slow.x), 0.85f + slow.halfWidth + planner.minimumClearance);
}

TEST(DrivingLinePlannerTest, ThreadsBetweenTwoCarsOnlyWhenTheGapAllows) {
    const struct {
        float left, right;
        bool threads;
    } cases[] = {
        {1.8f, 5.4f, false},  // lane centres: the bodies leave no room, it goes round them
        {1.6f, 5.3f, false},
        {1.4f, 5.6f, true},   // 4.2 m apart: the close-call distance on either side
    };
    DrivingLinePlanner planner;
    for (const auto& c : cases) {
        // The player starts between the cars, so in the refused cases it has to leave the gap.
        // Midway between 1.8 and 5.4 each centre is 1.8 m away, 0.05 m more than the half widths
        // need; between 1.4 and 5.6 it is 2.1 m, which leaves 0.35 m.
        const std::vector<PlannerCar> cars{Car(c.left, 160.0f), Car(c.right, 160.0f)};
        const LinePlan plan = planner.Plan(Player(3.5f), cars, TwoLanes(), 3.5f);
        const bool between = plan.targetX > c.left && plan.targetX < c.right;
        EXPECT_EQ(between, c.threads) << c.left << " " << c.right << " -> " << plan.targetX;
        if (c.threads) {
            EXPECT_EQ(plan.closeCallsLined, 2);
            EXPECT_NEAR(plan.targetX, 0.5f * (c.left + c.right), 0.15f);
        }
        EXPECT_LT(plan.conflictIn, 0.0f);
    }
}

TEST(DrivingLinePlannerTest, BrakesOnlyWhenNoLineIsClear) {
    DrivingLinePlanner planner;
    // The half lengths add up to 4.4 m. The wall at 14 m leaves 9.6 m, closed at 35 m/s in about
    // 0.27 s, while the player can shift only some 0.2 m sideways. The car at our own pace never
    // gets closer, but its 1.6 m gap is too short to follow without braking.
    const struct {
        std::string what;
        std::vector<PlannerCar> cars;
        bool brake;
    } cases[] = {
        {"one slow car far ahead", {Car(1.8f, 90.0f, 5.0f)}, false},
        {"a wall of slow cars just ahead", {Car(1.8f, 14.0f, 5.0f), Car(5.4f, 14.0f, 5.0f), Car(8.0f, 14.0f, 5.0f)}, true},
        {"a car straight ahead at our pace, bumper to bumper", {Car(1.8f, 6.0f, 40.0f)}, true},
        {"the same car well clear to the side", {Car(5.4f, 6.0f, 40.0f)}, false},
    };
    for (const auto& c : cases) {
        PlannerRoad road = TwoLanes();
        road.minX = 0.9f;
        const LinePlan plan = planner.Plan(Player(1.8f), c.cars, road, 1.8f);
        EXPECT_EQ(plan.brake, c.brake) << c.what;
    }
}

TEST(DrivingLinePlannerTest, KeepsOutOfTheWayOfTrafficFromBehindAndOncoming) {
    DrivingLinePlanner planner;
    // A faster car coming up in the lane it is asked to move to, due alongside before the move is over: it
    // waits for it to pass.
    PlannerRoad road = TwoLanes();
    road.preferredLane = 1;
    // It gains 5 m/s, so the bodies overlap lengthwise from 15.6 / 5 = 3.1 s to 24.4 / 5 = 4.9 s.
    // The 3.6 m move takes 7.2 s at 0.5 m/s and would still be under way.
    const PlannerCar fromBehind = Car(5.4f, -20.0f, 30.0f);
    const LinePlan aside = planner.Plan(Player(1.8f, 25.0f), {fromBehind}, road, 1.8f);
    EXPECT_LE(aside.targetX, fromBehind.x - (0.85f + fromBehind.halfWidth + planner.minimumClearance));
    EXPECT_LT(aside.conflictIn, 0.0f);
    // The first plan's target goes in as the last argument, and with the road empty the postponed
    // move is taken up again.
    const LinePlan afterwards = planner.Plan(Player(1.8f, 25.0f), {}, road, aside.targetX);
    EXPECT_FLOAT_EQ(afterwards.targetX, 5.4f);

    // An oncoming car just over the centre line: the line does not lean into its path.
    PlannerCar oncoming = Car(-1.8f, 60.0f, -12.0f, 1.25f);
    const LinePlan lean = planner.Plan(Player(1.8f), {oncoming}, TwoLanes(), 1.8f);
    // The oncoming car's centre plus both half widths gives -1.8 + 2.1 = 0.3, which is the left
    // road edge itself, so the clearance has to keep the line off that edge.
    EXPECT_GE(lean.targetX - oncoming.x, 0.85f + oncoming.halfWidth + planner.minimumClearance);
}

}  // namespace
}  // namespace Korvane
