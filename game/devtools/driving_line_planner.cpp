#include "game/devtools/driving_line_planner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Korvane {
namespace {

// Costs: any meeting outweighs everything else; a lined-up close call outweighs leaving the lane for it.
constexpr float kConflictCost = 1000.0f;
constexpr float kConflictUrgencyCost = 500.0f;  // per second sooner
constexpr float kConflictDepthCost = 300.0f;    // per metre too close
// Nearer than the side clearance but clear of the body: allowed, at a price up to this.
constexpr float kTightCost = 60.0f;
// A line that keeps the car stuck behind a slower one, from this to twice this when it is close.
constexpr float kBlockedCost = 100.0f;
constexpr float kCloseCallReward = 30.0f;
constexpr float kDoubleCloseCallReward = 40.0f;
constexpr float kLaneCentreCost = 4.0f;      // per metre off the nearest lane centre
constexpr float kSlowStraddleCost = 40.0f;   // per metre off it more, standing still
constexpr float kPreferredLaneCost = 5.0f;   // per metre off the lane asked for
constexpr float kMoveCost = 3.0f;            // per metre away from the line held so far
constexpr float kCentreLineCost = 5.0f;      // per metre of body over the centre line
// Traffic cars drift sideways only while they change lanes: their side speed is trusted this long.
constexpr float kSideDriftSeconds = 1.5f;
// Two close calls this close in time are one threading between two cars.
constexpr float kDoubleWindow = 0.15f;
constexpr float kNearlyStill = 0.1f;  // m/s of closing speed
// The longest move across that is still weighed against traffic catching up (s).
constexpr float kLongestCrossing = 30.0f;
// Side room below which a car straight ahead is as good as in the way.
constexpr float kTouching = 0.04f;
constexpr float kRoundingMargin = 1e-3f;  // m

// Where a traffic car is across the road after `t` seconds.
float CarX(const PlannerCar& car, float t) { return car.x + car.velocityX * std::min(t, kSideDriftSeconds); }

}  // namespace

float DrivingLinePlanner::SideAt(float targetX, const PlannerPlayer& player, float t) const {
    const float reach = player.lateralSpeed * std::max(0.0f, t - steerLag);
    return player.x + std::clamp(targetX - player.x, -reach, reach);
}

DrivingLinePlanner::Span DrivingLinePlanner::Overlap(float gap, float reach, float closing) const {
    Span w;
    if (gap > reach) {
        if (closing <= kNearlyStill) return w;
        w.in = (gap - reach) / closing;
        w.out = (gap + reach) / closing;
    } else if (gap < -reach) {
        if (closing >= -kNearlyStill) return w;
        w.in = (-reach - gap) / -closing;
        w.out = (reach - gap) / -closing;
    } else {
        w.in = 0.0f;
        w.out = closing > kNearlyStill ? (gap + reach) / closing
              : closing < -kNearlyStill ? (reach - gap) / -closing
                                         : std::numeric_limits<float>::infinity();
    }
    w.never = false;
    return w;
}

DrivingLinePlanner::Window DrivingLinePlanner::Cut(Span span, float limit) {
    Window w;
    if (span.never || span.in > limit) return w;
    w.in = span.in;
    w.out = std::min(span.out, limit);
    w.valid = true;
    return w;
}

DrivingLinePlanner::Seen DrivingLinePlanner::See(const PlannerPlayer& player, const PlannerCar& car) const {
    Seen s;
    const float gap = car.z - player.z;
    s.reach = player.halfLength + car.halfLength;
    s.hard = player.halfWidth + car.halfWidth + minimumClearance;
    s.soft = player.halfWidth + car.halfWidth + sideClearance;
    s.actual = Overlap(gap, s.reach, player.speed - car.velocityZ);
    if (const Window longest = Cut(s.actual, kLongestCrossing); longest.valid) {
        const float carIn = CarX(car, longest.in);
        const float carOut = CarX(car, longest.out);
        s.lowX = std::min(carIn, carOut);
        s.highX = std::max(carIn, carOut);
    }
    s.room = std::max(s.hard, s.soft) + kRoundingMargin;
    s.ahead = gap > s.reach;
    if (!s.ahead) return s;
    const float cruise = std::max(player.speed, player.cruiseSpeed);
    s.closing = cruise - car.velocityZ;
    s.wanted = Cut(Overlap(gap, s.reach, s.closing), horizon);
    if (!s.wanted.valid) return s;
    s.xWhenMet = car.x + car.velocityX * std::min(s.wanted.in, kSideDriftSeconds);
    s.tPass = (gap + player.passingLine) / s.closing;
    s.xAtPass = car.x + car.velocityX * std::min(s.tPass, kSideDriftSeconds);
    return s;
}

float DrivingLinePlanner::NearestSide(float targetX, float arrival, const PlannerPlayer& player, const PlannerCar& car,
                                       Window w) const {
    const auto carX = [&](float t) { return CarX(car, t); };
    // Both paths are straight between these moments, so the nearest approach is at one of them unless the
    // two cross. The middle two lie inside the window.
    const float a = std::clamp(arrival, w.in, w.out);
    const float b = std::clamp(kSideDriftSeconds, w.in, w.out);
    const std::array<float, 4> moments{w.in, std::min(a, b), std::max(a, b), w.out};
    float nearest = 1e9f;
    float previous = 0.0f;
    for (size_t k = 0; k < moments.size(); ++k) {
        const float d = SideAt(targetX, player, moments[k]) - carX(moments[k]);
        if (k > 0 && (d > 0.0f) != (previous > 0.0f)) nearest = 0.0f;
        nearest = std::min(nearest, std::fabs(d));
        previous = d;
    }
    return nearest;
}

DrivingLinePlanner::Score DrivingLinePlanner::Evaluate(float targetX, const PlannerPlayer& player,
                                                       const std::vector<PlannerCar>& cars, const std::vector<Seen>& seen,
                                                       const PlannerRoad& road, float current, std::vector<Pass>& passes) const {
    Score score;
    passes.clear();
    bool blocked = false;
    // A slow car needs long to get across: whatever catches up with it meanwhile counts too.
    const float arrival = steerLag + std::fabs(targetX - player.x) / std::max(player.lateralSpeed, 0.01f);
    const float crossing = std::clamp(arrival + 1.0f, horizon, kLongestCrossing);
    const float lineLow = std::min(player.x, targetX);
    const float lineHigh = std::max(player.x, targetX);

    for (const Seen& s : seen) {
        const PlannerCar& car = cars[s.index];

        // At the speed the car goes: what it would really meet.
        if (const Window actual = Cut(s.actual, crossing); actual.valid && MayComeNear(s, lineLow, lineHigh)) {
            const float nearest = NearestSide(targetX, arrival, player, car, actual);
            if (nearest < s.hard) {
                score.cost += kConflictCost + kConflictUrgencyCost * std::max(0.0f, horizon - actual.in) +
                              kConflictDepthCost * (s.hard - nearest);
                if (score.firstConflict < 0.0f || actual.in < score.firstConflict) {
                    score.firstConflict = actual.in;
                    score.blocker = static_cast<int>(s.index);
                }
                continue;
            }
            if (nearest < s.soft) score.cost += kTightCost * (s.soft - nearest) / std::max(s.soft - s.hard, 0.01f);
        }
        // At the speed it wants to go: a line that holds it up behind a slower car.
        if (!s.ahead || !s.wanted.valid) continue;
        // Whether the line, once the car is on it, still runs into this one: the way there is the business
        // of the check at the speed it goes.
        if (std::fabs(targetX - s.xWhenMet) < s.hard) {
            score.cost += kBlockedCost * (1.0f + (horizon - s.wanted.in) / horizon);
            blocked = true;
            continue;
        }
        if (s.tPass > horizon) continue;
        const float side = SideAt(targetX, player, s.tPass) - s.xAtPass;
        if (std::fabs(std::fabs(side) - car.closeCallDistance) > closeCallSlack) continue;
        passes.push_back({s.tPass, side > 0.0f});
    }
    // A line that meets a car, or stays stuck behind one, earns nothing on the way; nor does one driven
    // too slowly for tricks to count.
    if (score.firstConflict < 0.0f && !blocked && player.speed >= trickSpeed) {
        for (size_t a = 0; a < passes.size(); ++a) {
            // Sooner ones count a little more: later ones may still be lined up on the next look.
            score.cost -= kCloseCallReward * (1.0f - 0.5f * passes[a].t / horizon);
            ++score.closeCalls;
            for (size_t b = a + 1; b < passes.size(); ++b)
                if (passes[a].left != passes[b].left && std::fabs(passes[a].t - passes[b].t) <= kDoubleWindow)
                    score.cost -= kDoubleCloseCallReward;
        }
    }

    float nearestCentre = 1e9f;
    for (float centre : road.laneCentres) nearestCentre = std::min(nearestCentre, std::fabs(targetX - centre));
    // Slow, the car cannot get off a lane line in good time: there it is at the mercy of both lanes.
    const float slowness = std::clamp(1.0f - player.speed / trickSpeed, 0.0f, 1.0f);
    if (nearestCentre < 1e9f) score.cost += (kLaneCentreCost + kSlowStraddleCost * slowness) * nearestCentre;
    if (road.preferredLane >= 0 && road.preferredLane < static_cast<int>(road.laneCentres.size()))
        score.cost += kPreferredLaneCost * std::fabs(targetX - road.laneCentres[static_cast<size_t>(road.preferredLane)]);
    score.cost += kMoveCost * std::fabs(targetX - current);
    score.cost += kCentreLineCost * std::max(0.0f, player.halfWidth - targetX);
    return score;
}

bool DrivingLinePlanner::MustBrake(const PlannerPlayer& player, const PlannerCar& car) const {
    // Braking only helps with something going our way.
    if (car.velocityZ <= 0.0f) return false;
    const float closing = player.speed - car.velocityZ;
    if (closing <= 0.0f) return false;
    const float gap = car.z - player.z - player.halfLength - car.halfLength;
    if (gap < -player.halfLength) return false;
    return gap < closing * closing / (2.0f * brakeDeceleration) + closing * steerLag + 2.0f;
}

bool DrivingLinePlanner::TooClose(const PlannerPlayer& player, const PlannerCar& car) const {
    // Only what the body would really touch: the line keeps its own clearance, give or take steering slop.
    if (car.z <= player.z || std::fabs(car.x - player.x) >= player.halfWidth + car.halfWidth + kTouching) return false;
    const float bumper = car.z - player.z - player.halfLength - car.halfLength;
    const float closing = std::max(0.0f, player.speed - car.velocityZ);
    return bumper < followGap + closing * steerLag + closing * closing / (2.0f * brakeDeceleration);
}

LinePlan DrivingLinePlanner::Plan(const PlannerPlayer& player, const std::vector<PlannerCar>& cars,
                                  const PlannerRoad& road, float current) const {
    std::vector<float> candidates;
    const int steps = static_cast<int>(std::floor((road.maxX - road.minX) / step + 1e-3f));
    for (int i = 0; i <= steps; ++i) candidates.push_back(road.minX + static_cast<float>(i) * step);
    for (float centre : road.laneCentres)
        if (centre >= road.minX && centre <= road.maxX) candidates.push_back(centre);
    candidates.push_back(std::clamp(current, road.minX, road.maxX));

    std::vector<Seen> seen;
    seen.reserve(cars.size());
    // A car that no line meets, at the speed the car goes or the one it wants, changes no score.
    for (size_t i = 0; i < cars.size(); ++i) {
        Seen s = See(player, cars[i]);
        s.index = i;
        if (Cut(s.actual, kLongestCrossing).valid || (s.ahead && s.wanted.valid)) seen.push_back(s);
    }
    std::vector<Pass> passes;

    LinePlan plan;
    plan.targetX = candidates.back();
    Score best;
    bool first = true;
    for (float x : candidates) {
        const Score s = Evaluate(x, player, cars, seen, road, current, passes);
        if (first || s.cost < best.cost) {
            best = s;
            plan.targetX = x;
            first = false;
        }
    }
    plan.conflictIn = best.firstConflict;
    plan.closeCallsLined = best.closeCalls;
    plan.brake = best.blocker >= 0 && MustBrake(player, cars[static_cast<size_t>(best.blocker)]);
    for (const PlannerCar& car : cars) plan.brake = plan.brake || TooClose(player, car);
    return plan;
}

}  // namespace Korvane
