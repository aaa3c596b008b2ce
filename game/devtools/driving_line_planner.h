// The autopilot's choice of line through traffic: where across the road to aim and whether to brake.
// Each candidate line is followed at the side speed the steering gives: it must keep clear of every car it
// would meet at the speed the car goes, including faster ones from behind; it should not leave the car
// stuck behind a slower one at the speed it wants to go; and among those it prefers one that passes a car
// at the side distance a close call rewards, or threads two at once when the gap between them allows.
// Pure arithmetic on a picture of the road, so it is deterministic and testable without a scene.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Korvane {

// Metres, metres per second; z along the road, x across it.
struct PlannerCar {
    float x = 0.0f, z = 0.0f;
    float velocityX = 0.0f, velocityZ = 0.0f;  // negative velocityZ for oncoming traffic
    float halfWidth = 1.0f, halfLength = 2.5f;
    // Centre-to-centre side distance that scores a close call with this car.
    float closeCallDistance = 2.0f;
};

struct PlannerPlayer {
    float x = 0.0f, z = 0.0f;
    float speed = 0.0f;  // forward, m/s
    // The speed the line is planned for: a car stuck behind a slower one still wants to pass it.
    float cruiseSpeed = 0.0f;
    float halfWidth = 0.9f, halfLength = 2.2f;
    // How far behind the car's centre a passed car is judged.
    float passingLine = 1.2f;
    // Side speed the car reaches at full lock at its current speed.
    float lateralSpeed = 0.8f;
};

struct PlannerRoad {
    // Where the car's centre may go.
    float minX = 0.3f, maxX = 5.4f;
    // Lane centres of the player's direction; the line settles on the nearest when nothing else counts.
    std::vector<float> laneCentres{1.8f, 5.4f};
    // A lane the caller would rather be in; none when negative.
    int preferredLane = -1;
};

struct LinePlan {
    float targetX = 0.0f;
    bool brake = false;
    // Seconds until the first car the chosen line still meets; negative when it meets none.
    float conflictIn = -1.0f;
    // Close calls the line is set up for (two for a double).
    int closeCallsLined = 0;
};

class DrivingLinePlanner {
public:
    float horizon = 6.0f;    // s
    float steerLag = 0.1f;   // s before the side movement starts
    // Side room between bodies: a line nearer than the minimum meets the car; one nearer than the
    // clearance is allowed at a price.
    float minimumClearance = 0.2f;  // m
    float sideClearance = 0.35f;    // m
    float closeCallSlack = 0.45f;   // m of the 0.6 tolerance used, the rest kept for steering error
    float step = 0.1f;              // m between candidate lines
    // Below this the tricks do not count (m/s), and lines are not bent for them.
    float trickSpeed = 26.0f;
    float brakeDeceleration = 12.0f;  // m/s², planned well under what the brakes give
    // Bumper gap kept to a car straight ahead, whatever the line.
    float followGap = 3.0f;  // m

    // `current` is the line aimed at so far (its own x the first time).
    LinePlan Plan(const PlannerPlayer& player, const std::vector<PlannerCar>& cars, const PlannerRoad& road,
                  float current) const;

private:
    struct Score {
        float cost = 0.0f;
        float firstConflict = -1.0f;
        int blocker = -1;
        int closeCalls = 0;
    };
    // When the car and another overlap along the road, seconds from now.
    struct Window {
        bool valid = false;
        float in = 0.0f, out = 0.0f;
    };
    // The overlap before a time limit cuts it: `out` is infinite when the two never part.
    struct Span {
        bool never = true;
        float in = 0.0f, out = 0.0f;
    };
    // What the candidate line does not change about a car, worked out once per plan.
    struct Seen {
        float reach = 0.0f, hard = 0.0f, soft = 0.0f;
        Span actual;
        bool ahead = false;   // further than `reach` ahead, so it may hold the car up
        Window wanted;        // at the speed the car wants to go, up to the horizon
        float closing = 0.0f;
        float xWhenMet = 0.0f;  // its x when the car would reach it at that speed
        float tPass = 0.0f;
        float xAtPass = 0.0f;
        // Where it keeps across the road while the two overlap, and the side distance beyond which it
        // costs nothing (the margin covers rounding).
        float lowX = 0.0f, highX = 0.0f, room = 0.0f;
        size_t index = 0;  // in the cars planned around
    };
    struct Pass {
        float t = 0.0f;
        bool left = false;
    };
    Span Overlap(float gap, float reach, float closing) const;
    // Overlaps starting later than `limit` seconds are left out.
    static Window Cut(Span span, float limit);
    Seen See(const PlannerPlayer& player, const PlannerCar& car) const;
    // Nearest side distance between the two over the window, with the car steering towards `targetX`.
    // `arrival`: seconds until the car is on the line.
    float NearestSide(float targetX, float arrival, const PlannerPlayer& player, const PlannerCar& car, Window w) const;
    // Over any window a line meets it in, the car keeps between where it is at the ends of the longest,
    // and the line between where the player is and where it aims: when the two spans lie further apart
    // than any side room that costs, the nearest approach need not be worked out.
    static bool MayComeNear(const Seen& s, float lineLow, float lineHigh) {
        return std::max(s.lowX - lineHigh, lineLow - s.highX) <= s.room;
    }
    Score Evaluate(float targetX, const PlannerPlayer& player, const std::vector<PlannerCar>& cars,
                   const std::vector<Seen>& seen, const PlannerRoad& road, float current, std::vector<Pass>& passes) const;
    float SideAt(float targetX, const PlannerPlayer& player, float t) const;
    bool MustBrake(const PlannerPlayer& player, const PlannerCar& car) const;
    // A car straight ahead of where the car is now, nearer than it can stop behind.
    bool TooClose(const PlannerPlayer& player, const PlannerCar& car) const;
};

}  // namespace Korvane
