/*
 * Copies the scene's live lights into one plain structure, then answers for each object which
 * point lights reach it. Gathering multiplies intensity into the colours once, so picking works on
 * stored positions and ranges and touches no component. The indices that picking writes refer to
 * the points list of the structure it was given, and hold only while that list is unchanged.
 */
#include "engine/render/scene_lighting.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"

namespace Engine {
namespace {

// Mid-morning light from over the driver's left shoulder.
constexpr Vector3 kDefaultSunEuler{50.0f, 30.0f, 0.0f};
constexpr Color kDefaultSunColor{1.0f, 0.96f, 0.88f, 1.0f};

Color Scaled(Color c, float intensity) { return {c.r * intensity, c.g * intensity, c.b * intensity, 1.0f}; }

}  // namespace

SceneLighting GatherSceneLighting() {
    SceneLighting lighting;
    lighting.ambient = RenderSettings::ambientLight();
    if (Light* sun = Light::sun()) {
        lighting.sunDirection = sun->transform()->forward();
        lighting.sunColor = Scaled(sun->color, sun->intensity);
    } else {
        lighting.sunDirection = Quaternion::Euler(kDefaultSunEuler) * Vector3::forward();
        lighting.sunColor = kDefaultSunColor;
    }
    for (Light* light : Light::allLights())
        if (light->type == LightType::Point && light->range > 0.0f && light->intensity > 0.0f)
            lighting.points.push_back({light->transform()->position(), Scaled(light->color, light->intensity), light->range});
    return lighting;
}

int PickPointLights(const SceneLighting& lighting, Vector3 center, float radius, int max, int* out) {
    struct Candidate {
        int index;
        float distance;
    };
    Candidate best[8];
    // The local array holds eight, so a larger `max` still yields at most eight lights.
    const int cap = std::min(max, 8);
    int count = 0;
    for (int i = 0; i < static_cast<int>(lighting.points.size()); ++i) {
        const PointLightData& p = lighting.points[static_cast<size_t>(i)];
        const float d = Vector3::Distance(p.position, center);
        // Measured to the sphere's near side: at distance 12 and radius 3, a light of range 10
        // counts (9 < 10), while one of range 9 only touches and is skipped.
        if (d - radius >= p.range) continue;
        // Insertion into a tiny sorted array: scenes have few lights near any one object.
        int at = count < cap ? count++ : cap;
        // Once full, `at` starts one past the end, so shifting drops the farthest entry, and a
        // light farther than all those kept is never stored.
        while (at > 0 && best[at - 1].distance > d) {
            if (at < cap) best[at] = best[at - 1];
            --at;
        }
        if (at < cap) best[at] = {i, d};
    }
    for (int i = 0; i < count; ++i) out[i] = best[i].index;
    return count;
}

}  // namespace Engine
