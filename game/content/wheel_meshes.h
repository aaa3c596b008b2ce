// Wheels as a tyre and a rim on separate children, so each carries its own material and the wheel's own
// object can spin and steer them. The axle runs along x; the rim's face looks down -x (a left wheel's
// outside; right wheels are turned half round).
#pragma once

#include <memory>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace Korvane::WheelMeshes {

struct WheelLook {
    float radius = 0.33f;
    float width = 0.22f;
    // The rim's share of the wheel's radius: larger rims mean lower tyre walls.
    float rimShare = 0.66f;
    // 0: a plain pressed disc.
    int spokes = 5;
    // How far the spokes sit behind the tyre's outer wall, metres.
    float dish = 0.02f;
};

// The tyre with its sidewall and tread, and the dark barrel behind the spokes.
std::shared_ptr<Engine::Mesh> Tyre(const WheelLook& look, int sides);
// Lip, spokes (or disc) and hub.
std::shared_ptr<Engine::Mesh> Rim(const WheelLook& look, int sides);

// Adds the children "tyre" and "rim" to `wheel`.
void AddWheelParts(Engine::GameObject* wheel, const WheelLook& look, const std::shared_ptr<Engine::Material>& tyre,
                   const std::shared_ptr<Engine::Material>& rim, int sides);

}  // namespace Korvane::WheelMeshes
