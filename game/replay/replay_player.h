// Plays a replay's presses back into the race at the points of the frame where they were recorded:
// before the steps (from the channel's frame hook), in each step, and after the steps. It sits where the
// autopilot sits among the run's helpers, so its presses land where the autopilot's did.
#pragma once

#include "engine/core/component.h"
#include "game/shared/replay.h"

namespace Korvane {

class ReplayPlayer final : public Engine::Behaviour {
    ENGINE_COMPONENT(ReplayPlayer)
public:
    ReplayPlayer() = default;
    ReplayPlayer(const ReplayPlayer& other) : Behaviour(other) {}

    // What a recorded press does to the race.
    static void Apply(const ReplayEvent& event);

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace Korvane
