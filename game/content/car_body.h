// The shape of a player's car from a few designer numbers: a lofted lower body with wheel arches and
// bevelled ends, a glass cabin with a painted roof and a light window line, lamps, plates and the extras
// that give each car its own silhouette. Car space: y up from the road, +z forward, x to the right.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/render/mesh.h"

namespace Korvane::CarBody {

struct Shape {
    float length = 4.2f;
    float width = 1.8f;
    float height = 1.4f;
    float clearance = 0.18f;
    // Heights of the belt line (the top of the lower body) at the front edge, at the foot of the windscreen,
    // at the foot of the rear window and at the rear edge.
    float nose = 0.75f, bonnet = 0.9f, deck = 0.92f, tail = 0.88f;
    // Where along the car, from the rear (0) to the front (1): the foot of the rear window, the rear and the
    // front of the roof, the foot of the windscreen.
    float rearWindow = 0.18f, roofRear = 0.3f, roofFront = 0.58f, windscreen = 0.72f;
    // The cabin's width at its foot as a share of the body's, and its width at the roof as a share of that.
    float cabinWidth = 0.9f, tumblehome = 0.78f;
    // 2 an oval cross-section, 8 nearly a box.
    float squareness = 4.0f;
    // How much narrower the ends are than the middle, as a share of the width.
    float taper = 0.08f;
    // Extra half-width over the rear wheels, metres.
    float hips = 0.0f;
    float wheelRadius = 0.33f;
    float frontAxle = 1.3f, rearAxle = -1.3f;
    std::vector<std::string> extras;
    // Mesh detail: cross-sections along the lower body and points round each.
    int stations = 72;
    int ringPoints = 28;
};

// The extras a shape may list.
const std::vector<std::string>& KnownExtras();
// Empty when the shape can be built, else what to fix.
std::string Check(const Shape& shape);

enum class Finish { Paint, Glass, Trim, Chrome, Plate, HeadLamp, TailLamp, BrakeLamp, Signal };
// Where a part goes: on the model, under the brake-light object, or in a turn-signal list.
enum class Role { Body, Part, BrakeLight, LeftSignal, RightSignal };

struct Part {
    std::string name;
    std::shared_ptr<Engine::Mesh> mesh;
    Finish finish = Finish::Paint;
    Role role = Role::Part;
    // Where the part's own origin sits; lamps are centred on it so they can be found and switched alone.
    Engine::Vector3 position{};
};

// The parts of the body; the first is the painted lower body (Role::Body).
std::vector<Part> Build(const Shape& shape);

}  // namespace Korvane::CarBody
