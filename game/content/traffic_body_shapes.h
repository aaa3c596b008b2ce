// The boxes that make up each kind of traffic body, in the car's own space (y up from the road, +z forward).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/render/mesh.h"

namespace Korvane::TrafficBodies {

// Sign: a taxi's roof sign. Accent: a police car's side band. Beacons: its roof lamps, switched off.
enum class Finish { Paint, Glass, Trim, Sign, Accent, BeaconBlue, BeaconRed, Plate };

struct Part {
    std::string name;
    Engine::Vector3 size;
    Engine::Vector3 center;
    Finish finish = Finish::Paint;
    // A shaped part brings its own mesh in car space; size and center then go unused.
    std::shared_ptr<Engine::Mesh> mesh;
};

struct Dimensions {
    float length = 4.5f;
    float width = 1.8f;
    float height = 1.5f;
    float wheelRadius = 0.32f;
    // Distances from the middle to the front and to the rear axle.
    float frontAxle = 1.3f;
    float rearAxle = 1.3f;
};

// The kinds the data may name.
bool IsKnownKind(const std::string& kind);
// The body of `kind`; its front face lies at z = length / 2 and its rear at -length / 2.
std::vector<Part> Shape(const std::string& kind, const Dimensions& d);
// Height above the road of the lamps at both ends.
float LampHeight(const Dimensions& d);

}  // namespace Korvane::TrafficBodies
