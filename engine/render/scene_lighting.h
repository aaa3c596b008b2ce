// The lights of a frame as the shaders take them: one sun, ambient, and point lights picked per object.
#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace Engine {

struct PointLightData {
    Vector3 position;
    Color color;  // already scaled by intensity
    float range = 0.0f;
};

struct SceneLighting {
    Vector3 sunDirection;  // the way the light travels
    Color sunColor;        // already scaled by intensity
    Color ambient;
    std::vector<PointLightData> points;
};

// Reads the enabled lights and RenderSettings. With no directional light at all a default sun stands in,
// so a scene without lights is still readable.
SceneLighting GatherSceneLighting();

// Up to `max` point lights whose range reaches the sphere, nearest first; writes their indices to `out`.
int PickPointLights(const SceneLighting& lighting, Vector3 center, float radius, int max, int* out);

}  // namespace Engine
