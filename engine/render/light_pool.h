// Light thrown on the ground ahead of an object (headlights on the road), drawn as an additive pool of
// light with a glare at each lamp. Cheap enough for every car on a busy night road, unlike per-pixel lights.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace Engine {

class LightPool final : public Component {
    ENGINE_COMPONENT(LightPool)
public:
    bool enabled = true;
    Color color{0.85f, 0.9f, 1.0f, 1.0f};
    float intensity = 0.4f;
    // Metres across and along the pool, and how far ahead of the object's origin its centre lies.
    // Dipped beams reach some 30 m; from a chase camera the first few metres hide behind the car.
    Vector2 size{5.0f, 26.0f};
    float forwardOffset = 15.0f;
    // Height of the ground under the object's origin, in its own space.
    float groundOffset = 0.03f;
    // Lamps in the object's space, each drawn as a glare of `glareSize` metres.
    std::vector<Vector3> lamps;
    float glareSize = 0.6f;
    // Drawn only while the sun is dim (night scenes); false draws it always.
    bool onlyInTheDark = true;

    // Below this grey of the sun's colour times its intensity, the scene counts as dark.
    static constexpr float kDarkSun = 0.5f;
};

}  // namespace Engine
