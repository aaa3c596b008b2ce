// Turns its own object (a car on a turntable) by dragging a finger, smoothed, with optional bounds on the
// tilt.
#pragma once

#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "game/cameras/touch_tracker.h"

namespace Korvane {

class ObjectRotate final : public Engine::Behaviour {
    ENGINE_COMPONENT(ObjectRotate)
public:
    ObjectRotate() = default;
    ObjectRotate(const ObjectRotate& other) = default;

    float rotationSpeed = 0.2f;
    float smoothnessDamping = 10.0f;
    bool useBounds = false;
    float minRotation = -30.0f;
    float maxRotation = 30.0f;

    Engine::Vector2 RotationTarget() const { return rotationTarget; }

    void Start() override;
    void Update() override;

private:
    TouchTracker tracker;
    Engine::Vector2 rotationTarget{};
};

}  // namespace Korvane
