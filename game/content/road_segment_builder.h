// Builds road segment templates: asphalt, lane markings, shoulders or kerbs, guard rails, the outer barriers,
// lanes and the surface collider, shaped by the piece's two sockets.
#pragma once

#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/render/material.h"

namespace Engine {
class GameObject;
}

namespace Korvane {

struct RoadStyle {
    enum class Shoulder { Gravel, Kerb };
    enum class CentreLine { Double, Solid, Dashed };

    Engine::Color asphalt{0.23f, 0.23f, 0.24f};
    Engine::Color patch{0.18f, 0.18f, 0.19f};
    Engine::Color marking{0.93f, 0.93f, 0.9f};
    Engine::Color centreLine{0.91f, 0.77f, 0.28f};
    Engine::Color shoulder{0.6f, 0.55f, 0.45f};
    Engine::Color rail{0.66f, 0.68f, 0.7f};
    Engine::Color railPost{0.43f, 0.45f, 0.47f};
    Shoulder shoulderKind = Shoulder::Gravel;
    float shoulderWidth = 1.8f;
    CentreLine centre = CentreLine::Double;
    // Night roads: the paint lights up a little, as if caught by headlights.
    bool glowingMarkings = false;
};

// One kind of piece. Its sockets ("22n") give the lanes each way at its near and far ends.
struct RoadPiece {
    std::string name;
    std::string startSocket = "22n";
    std::string endSocket = "22n";
    // Metres; keep it a multiple of the 5 m dash period so the markings run on across pieces.
    float length = 25.0f;
    // A darker repaired stretch of asphalt, for variety among plain pieces.
    bool patched = false;
};

// Made once per segment set and shared by its pieces.
struct RoadMaterials {
    std::shared_ptr<Engine::Material> asphalt, patch, marking, centreLine, shoulder, rail, railPost;

    static RoadMaterials From(const RoadStyle& style, const std::string& setName);
};

// The digit of same-direction (first character) or oncoming (second) lanes of a socket; 0 when it is no digit.
int SameDirectionLanes(const std::string& socket);
int OncomingLanes(const std::string& socket);

Engine::GameObject* BuildRoadSegmentTemplate(const RoadPiece& piece, const RoadStyle& style, const RoadMaterials& materials);

}  // namespace Korvane
