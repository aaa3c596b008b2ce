// The ghost: the best run of this mode and road drives along as a see-through copy of the player's car.
// It is only meshes (no body, no collider, no behaviour of the car), moved along the replay's track of
// poses, interpolated between samples, so it touches nothing of the race it drives in.
#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "game/shared/replay.h"

namespace Korvane {

class CarController;

struct GhostPose {
    Engine::Vector3 position;
    float heading = 0;  // degrees about y
};

// Where the track puts the car at game time t; nothing before its first sample or after its last.
std::optional<GhostPose> GhostPoseAt(const Replay& track, double t);

class GhostCar final : public Engine::Behaviour {
    ENGINE_COMPONENT(GhostCar)
public:
    static constexpr float kOpacity = 0.35f;

    GhostCar() = default;
    GhostCar(const GhostCar& other) : Behaviour(other), track(other.track) {}

    // Whether the settings let the ghost drive.
    static bool Enabled();
    // A ghost shaped like `car` following `best`; null when the track is empty.
    static GhostCar* Spawn(const CarController& car, Replay best);

    void LateUpdate() override;

private:
    Replay track;
};

}  // namespace Korvane
