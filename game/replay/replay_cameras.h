// The free cameras of a replay watched in a window: they only say where the picture is drawn from, so the
// race (and the race camera, which it reads) plays out exactly as recorded whichever one looks.
#pragma once

#include <optional>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/render/renderer.h"

namespace Korvane {

enum class ReplayCamera { Chase, Orbit, Trackside, Count };

const char* ReplayCameraName(ReplayCamera camera);

// Round the car at a distance; dragging turns it about the car and tilts it.
struct OrbitView {
    float yaw = 150.0f;  // degrees from straight behind the car
    float pitch = 16.0f;
    float distance = 7.5f;

    void Drag(Engine::Vector2 canvasDelta);
    Engine::Renderer::ViewPose Around(Engine::Vector3 car, float carHeading) const;
};

// A spot by the road ahead of the car, kept while the car comes and goes by, then one further on, on
// the other side.
class TracksideView {
public:
    Engine::Renderer::ViewPose Follow(Engine::Vector3 car, Engine::Vector3 carForward);
    void Shift(Engine::Vector3 delta);
    void Forget() { spot.reset(); }
    std::optional<Engine::Vector3> Spot() const { return spot; }

private:
    std::optional<Engine::Vector3> spot;
    float side = 1.0f;
};

}  // namespace Korvane
