// Which lane a driver should aim for through the traffic, and when to brake: pass slower cars by moving to a
// lane that stays free longer, keep off lanes with oncoming cars in them, and stay on the lanes of the player's
// own direction that go on ahead. Deterministic: the same picture gives the same advice.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/object.h"

namespace Korvane {

class AICar;
class CarController;
class RoadSegment;

namespace TrafficAwareness {

// Metres and metres per second; z along the road, x across it.
struct Vehicle {
    float x = 0.0f, z = 0.0f;
    float velocityZ = 0.0f;  // negative for oncoming traffic
    float halfWidth = 0.9f, halfLength = 2.3f;
};

struct Player {
    float x = 0.0f, z = 0.0f;
    float speed = 0.0f;  // forward
    float halfWidth = 0.9f, halfLength = 2.2f;
};

struct Settings {
    // Seconds of free road ahead that count as a clear lane.
    float horizon = 6.0f;
    // A lane kept while it stays free this long.
    float keepFor = 4.0f;
    // Another lane must be free this much longer to be worth the move.
    float switchMargin = 0.75f;
    // Seconds a move across one lane takes; a lane is entered only when it stays free for longer.
    float laneChangeSeconds = 1.5f;
    // Deceleration (m/s²) beyond which the car must brake for what is ahead in its path.
    float comfortableDeceleration = 5.0f;
    // Bumper-to-bumper distance kept when stopping behind a car.
    float stopGap = 4.0f;
    // Side room between bodies that counts as a clear pass.
    float sideClearance = 0.35f;
    // How far behind the player a car in a lane still blocks the move into it.
    float rearGuard = 4.0f;
    float laneSize = 3.6f;
};

struct Advice {
    // Index into the lane centres given, and that lane's centre; -1 and the player's x without lanes.
    int lane = -1;
    float laneX = 0.0f;
    bool brake = false;
    // Seconds until the chosen lane meets a car; negative when it stays free over the horizon.
    float laneFreeFor = -1.0f;
};

// `laneCentres`: the lanes of the player's direction, left to right; `aimedX`: the lane aimed for so far.
Advice Decide(const Player& player, const std::vector<Vehicle>& traffic, const std::vector<float>& laneCentres,
              std::optional<float> aimedX = std::nullopt, const Settings& settings = {});

// The picture of the scene.
Player Observe(const CarController& car);
std::vector<Vehicle> Observe(const std::vector<Engine::Ref<AICar>>& traffic);
// Centres of the same-direction lanes that every segment from `fromZ` to `toZ` carries.
std::vector<float> LanesAhead(const std::vector<Engine::Ref<RoadSegment>>& segments, float fromZ, float toZ,
                              float laneSize = 3.6f);

// The whole step for the autopilot: the player's car, the live traffic and the road generator's segments.
Advice Advise(const CarController& car, const std::vector<Engine::Ref<AICar>>& traffic,
              std::optional<float> aimedX = std::nullopt, const Settings& settings = {});

}  // namespace TrafficAwareness
}  // namespace Korvane
