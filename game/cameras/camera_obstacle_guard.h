// Keeps the race camera out of other bodies: when a lorry, a prop or a building stands between the car
// and the camera, the camera is pulled in along the line to the car, then eases back out once clear.
// Sits on the scene camera after its brain, so it corrects the pose the brain has just written.
#pragma once

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace Engine {
class Transform;
}

namespace Korvane {

class CameraObstacleGuard final : public Engine::Behaviour {
    ENGINE_COMPONENT(CameraObstacleGuard)
public:
    // Metres the camera keeps between itself and any surface.
    float radius = 0.35f;
    // Height above the car's origin that the camera looks back to, so the car's own roof never blocks.
    float pivotHeight = 1.2f;
    // Metres per second the camera goes back out once the way is clear.
    float releaseSpeed = 6.0f;

    void LateUpdate() override;

    // How far from the pivot the camera may stand now, 0 to `wanted`.
    float AllowedDistance() const { return allowed; }

    // The camera's place `allowed` metres from the pivot on the line to where it wants to be.
    static Engine::Vector3 PulledIn(Engine::Vector3 pivot, Engine::Vector3 wanted, float allowed);

private:
    float FreeDistance(const Engine::Transform& car, Engine::Vector3 pivot, Engine::Vector3 direction, float wanted) const;

    float allowed = -1.0f;
};

}  // namespace Korvane
