/*
 * Chooses a lane of the player's direction and whether to brake, from plain positions, speeds and
 * sizes. Advise builds that picture from the scene, with Observe for the cars and LanesAhead for
 * the lanes that continue, and passes it to Decide, which touches no scene object. Decide rates
 * each lane by the seconds until the player would meet a car in it, keeps the current lane while
 * that is long enough, and otherwise seeks a better one it can reach. Nothing is remembered
 * between calls: the lane aimed for so far comes in through aimedX.
 */
#include "game/devtools/traffic_awareness.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/shared/static_data.h"
#include "game/traffic/ai_car.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_stats.h"
#include "game/world/road_generator.h"
#include "game/world/road_segment.h"

namespace Korvane::TrafficAwareness {
namespace {

constexpr float kForever = std::numeric_limits<float>::infinity();
// Lanes of consecutive pieces within this of each other are the same lane.
constexpr float kSameLane = 0.5f;
constexpr float kMinLaneLookAhead = 30.0f;
constexpr float kLaneLookAheadSeconds = 3.0f;

float Front(const Player& p) { return p.z + p.halfLength; }
float Rear(const Player& p) { return p.z - p.halfLength; }

// Tests whether the body reaches into the lane, not where its centre is. With a 3.6 m lane and a
// half width of 0.9 the limit is 2.7 m, so a car at 3.6 between lanes at 1.8 and 5.4 counts in
// both.
bool InLane(const Vehicle& car, float laneX, const Settings& s) {
    return std::fabs(car.x - laneX) < s.laneSize * 0.5f + car.halfWidth;
}

// Seconds until the player, driving down the lane, reaches the nearest car in it: 0 for a car alongside.
float FreeFor(const Player& p, const std::vector<Vehicle>& cars, float laneX, const Settings& s) {
    float soonest = kForever;
    for (const Vehicle& car : cars) {
        // Cars whose front is already behind the player's rear are left out here; SideBlocked
        // looks at those close behind.
        if (!InLane(car, laneX, s) || car.z + car.halfLength < Rear(p)) continue;
        const float gap = car.z - car.halfLength - Front(p);
        if (gap <= 0.0f) return 0.0f;
        // An oncoming car has negative velocity, which adds to the closing speed: at 30 m/s
        // against -20, a 100 m gap lasts 2 s. A car at the player's speed or faster sets no limit.
        const float closing = p.speed - car.velocityZ;
        if (closing > 0.0f) soonest = std::min(soonest, gap / closing);
    }
    return soonest;
}

// A car alongside, or just behind, in the lane: moving in would meet it from the side.
bool SideBlocked(const Player& p, const std::vector<Vehicle>& cars, float laneX, const Settings& s) {
    // The blocked stretch runs from rearGuard behind the player's rear up to its front. Speeds
    // play no part, so a car dropping back blocks as much as one catching up.
    for (const Vehicle& car : cars)
        if (InLane(car, laneX, s) && car.z + car.halfLength > Rear(p) - s.rearGuard && car.z - car.halfLength < Front(p))
            return true;
    return false;
}

// Something in the car's own path that it cannot stop behind gently any more. Braking does not get the car
// out of an oncoming car's way, so those count only when it stays in its lane.
bool MustBrake(const Player& p, const std::vector<Vehicle>& cars, bool leavingLane, const Settings& s) {
    for (const Vehicle& car : cars) {
        // Only cars whose bodies would pass closer than the side clearance matter; with half
        // widths of 0.9 and the default 0.35 that is a centre distance under 2.15 m.
        if (std::fabs(car.x - p.x) >= p.halfWidth + car.halfWidth + s.sideClearance) continue;
        if (car.z < p.z || (leavingLane && car.velocityZ < 0.0f)) continue;
        const float closing = p.speed - car.velocityZ;
        if (closing <= 0.0f) continue;
        const float room = car.z - car.halfLength - Front(p) - s.stopGap;
        // The deceleration needed to lose the closing speed within the room is v²/(2·room):
        // closing at 10 m/s with 8 m left needs 6.25 and brakes, while 10 m needs exactly 5 and
        // does not. Testing the room first also keeps zero out of the division.
        if (room <= 0.0f || closing * closing / (2.0f * room) > s.comfortableDeceleration) return true;
    }
    return false;
}

// The list must not be empty, which Decide ensures by returning early. At equal distance the lower
// index wins.
int NearestLane(const std::vector<float>& lanes, float x) {
    int nearest = 0;
    for (int i = 1; i < static_cast<int>(lanes.size()); ++i)
        if (std::fabs(lanes[static_cast<size_t>(i)] - x) < std::fabs(lanes[static_cast<size_t>(nearest)] - x)) nearest = i;
    return nearest;
}

}  // namespace

Advice Decide(const Player& player, const std::vector<Vehicle>& traffic, const std::vector<float>& laneCentres,
              std::optional<float> aimedX, const Settings& settings) {
    Advice advice;
    // Without lanes the player holds its own x and lane stays -1. Braking is judged as for staying
    // in lane, so oncoming cars count.
    if (laneCentres.empty()) {
        advice.laneX = player.x;
        advice.brake = MustBrake(player, traffic, false, settings);
        return advice;
    }
    const int count = static_cast<int>(laneCentres.size());
    // Times are capped at the horizon, so lanes free beyond it rate equal and the choice between
    // them falls to the shorter move.
    std::vector<float> free(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        free[static_cast<size_t>(i)] = std::min(settings.horizon, FreeFor(player, traffic, laneCentres[static_cast<size_t>(i)], settings));

    // Taking the aimed lane first means that, halfway through a move, the destination already
    // counts as the current lane, which keeps the choice from flipping back as the car crosses
    // over.
    const int current = NearestLane(laneCentres, aimedX.value_or(player.x));
    // A lane is reached through every lane between: each must be open at the side and stay free until crossed.
    auto reachable = [&](int j) {
        // The target must differ from the current lane: the walk starts one lane over and would
        // never meet it. The search below starts at a step of 1 for that reason.
        const int dir = j > current ? 1 : -1;
        for (int k = current + dir;; k += dir) {
            // Time grows with the lanes crossed: at 1.5 s each, the next lane must stay free for
            // more than 1.5 s and the one after for more than 3 s.
            const float needed = settings.laneChangeSeconds * static_cast<float>(std::abs(k - current));
            if (SideBlocked(player, traffic, laneCentres[static_cast<size_t>(k)], settings) || free[static_cast<size_t>(k)] <= needed)
                return false;
            if (k == j) return true;
        }
    };
    int target = current;
    if (free[static_cast<size_t>(current)] < settings.keepFor) {
        // A lane free for 2 s is left only for one free for at least 2.75 s, so small differences
        // cause no weaving.
        const float worthIt = free[static_cast<size_t>(current)] + settings.switchMargin;
        int best = -1;
        // Nearer lanes first, the left one first at equal distance: a tie keeps the shortest move.
        for (int step = 1; step < count; ++step)
            for (int j : {current - step, current + step}) {
                // The bounds come first because the tests after them index the array.
                if (j < 0 || j >= count || free[static_cast<size_t>(j)] < worthIt || !reachable(j)) continue;
                if (best < 0 || free[static_cast<size_t>(j)] > free[static_cast<size_t>(best)]) best = j;
            }
        if (best >= 0) target = best;
    }
    advice.lane = target;
    advice.brake = MustBrake(player, traffic, target != current, settings);
    advice.laneX = laneCentres[static_cast<size_t>(target)];
    // A value at the cap means no car was met within the horizon, reported as -1.
    advice.laneFreeFor = free[static_cast<size_t>(target)] < settings.horizon ? free[static_cast<size_t>(target)] : -1.0f;
    return advice;
}

Player Observe(const CarController& car) {
    Player p;
    const Engine::Transform* t = car.transform();
    p.x = t->position().x;
    p.z = t->position().z;
    // Converts km/h to m/s: 90 becomes 25.
    p.speed = car.CurrentSpeed() / 3.6f;
    // Without a collider the default half sizes of the struct stay in place.
    if (const auto* collider = car.GetComponent<Engine::Collider>()) {
        const Engine::Vector3 extents = collider->bounds().extents;
        p.halfWidth = extents.x;
        p.halfLength = extents.z;
    }
    return p;
}

std::vector<Vehicle> Observe(const std::vector<Engine::Ref<AICar>>& traffic) {
    std::vector<Vehicle> out;
    out.reserve(traffic.size());
    for (const auto& ref : traffic) {
        const AICar* car = ref.Get();
        if (!car || !car->gameObject()->activeInHierarchy()) continue;
        Vehicle v;
        const Engine::Transform* t = car->transform();
        v.x = t->position().x;
        v.z = t->position().z;
        // Without a body the speed is projected on the road's axis, so a car facing the other way
        // still gets the negative velocity that marks it as oncoming.
        v.velocityZ = car->Body ? car->Body->velocity().z : t->forward().z * car->Speed();
        if (const auto* collider = car->GetComponentInChildren<Engine::Collider>()) {
            const Engine::Vector3 extents = collider->bounds().extents;
            v.halfWidth = extents.x;
            v.halfLength = extents.z;
        }
        out.push_back(v);
    }
    return out;
}

std::vector<float> LanesAhead(const std::vector<Engine::Ref<RoadSegment>>& segments, float fromZ, float toZ, float laneSize) {
    std::vector<float> lanes;
    std::vector<float> here;
    bool first = true;
    for (const auto& ref : segments) {
        const RoadSegment* segment = ref.Get();
        if (!segment) continue;
        const Engine::Vector3 origin = segment->transform()->position();
        if (origin.z + segment->SegmentLength() < fromZ || origin.z > toZ) continue;
        here.clear();
        for (const RoadLane& lane : segment->Lanes)
            if (!lane.IsOpposite()) here.push_back(origin.x + lane.Offset().x * laneSize);
        // A flag rather than a test for an empty list: once the pieces share no lane, the result
        // must stay empty instead of starting again from the next piece.
        if (first) {
            lanes = here;
            first = false;
            continue;
        }
        // Survivors keep the first piece's x. From 1.8 and 5.4, a piece with a single lane at 1.9
        // drops 5.4 and leaves 1.8.
        std::erase_if(lanes, [&](float x) {
            return std::none_of(here.begin(), here.end(), [x](float h) { return std::fabs(h - x) < kSameLane; });
        });
    }
    // Decide takes neighbouring indices for neighbouring lanes, so the order matters.
    std::sort(lanes.begin(), lanes.end());
    return lanes;
}

Advice Advise(const CarController& car, const std::vector<Engine::Ref<AICar>>& traffic, std::optional<float> aimedX,
              const Settings& settings) {
    const Player player = Observe(car);
    std::vector<float> lanes;
    if (const auto* road = RoadGenerator::Instance()) {
        // Below 10 m/s the 30 m minimum applies; at 20 m/s the reach is 60 m.
        const float ahead = std::max(kMinLaneLookAhead, player.speed * kLaneLookAheadSeconds);
        lanes = LanesAhead(road->Segments(), player.z - player.halfLength, player.z + ahead, settings.laneSize);
    }
    return Decide(player, Observe(traffic), lanes, aimedX, settings);
}

}  // namespace Korvane::TrafficAwareness
