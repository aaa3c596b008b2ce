// A ribbon left behind a moving object: skid marks, light streaks. Points are taken from the object's
// position as the renderer draws (so headless runs keep none) and fade out over `time` seconds.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace Engine {

// View turns the ribbon to the camera; Ground lays it flat, facing up, as tyre marks lie.
enum class TrailAlignment { View, Ground };

struct TrailPoint {
    Vector3 position;
    float age = 0.0f;
};

class TrailRenderer final : public Component {
    ENGINE_COMPONENT(TrailRenderer)
public:
    // Seconds a point stays; a negative or zero time keeps points until Clear.
    float time = 5.0f;
    float startWidth = 0.25f;
    float endWidth = 0.25f;
    Color startColor{0.05f, 0.05f, 0.05f, 0.8f};
    Color endColor{0.05f, 0.05f, 0.05f, 0.0f};
    // A new point is taken once the object has moved this far from the last one.
    float minVertexDistance = 0.1f;
    bool emitting = true;
    TrailAlignment alignment = TrailAlignment::Ground;

    int positionCount() const { return static_cast<int>(points.size()); }
    const std::vector<TrailPoint>& Points() const { return points; }
    void Clear() { points.clear(); }
    // Ages the points over `dt` and takes a new one at the object's position while emitting.
    void Simulate(float dt);

private:
    std::vector<TrailPoint> points;
};

}  // namespace Engine
