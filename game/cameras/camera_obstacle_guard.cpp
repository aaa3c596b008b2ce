#include "game/cameras/camera_obstacle_guard.h"

#include <algorithm>

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace Korvane {

Engine::Vector3 CameraObstacleGuard::PulledIn(Engine::Vector3 pivot, Engine::Vector3 wanted, float allowed) {
    const Engine::Vector3 line = wanted - pivot;
    const float length = line.Magnitude();
    if (length <= allowed || length < 1e-4f) return wanted;
    return pivot + line * (std::max(0.0f, allowed) / length);
}

float CameraObstacleGuard::FreeDistance(const Engine::Transform& car, Engine::Vector3 pivot, Engine::Vector3 direction,
                                        float wanted) const {
    float free = wanted;
    // The sweep runs a little past the camera so a body just behind it is seen before the camera reaches it.
    for (const Engine::RaycastHit& hit : Engine::Physics::SphereCastAll(pivot, radius, direction, wanted + radius)) {
        if (!hit.collider || hit.collider->transform()->root() == &car) continue;
        // A body the pivot already stands in (a crash into a lorry) is no reason to put the camera in the car.
        if (hit.distance <= 0.0f) continue;
        free = std::min(free, hit.distance);
    }
    return free;
}

void CameraObstacleGuard::LateUpdate() {
    // Headless there is no picture to keep clear, and the sweep walks every body near the car.
    if (Engine::Application::isHeadless()) return;
    const auto* brain = GetComponent<Engine::CameraBrain>();
    const Engine::VirtualCamera* live = brain ? brain->ActiveVirtualCamera() : nullptr;
    const Engine::Transform* followed = live ? live->follow.Get() : nullptr;
    if (!followed) {
        allowed = -1.0f;
        return;
    }
    const Engine::Transform& car = *followed->root();
    const Engine::Vector3 pivot = followed->position() + Engine::Vector3::up() * pivotHeight;
    const Engine::Vector3 wantedPosition = transform()->position();
    const Engine::Vector3 line = wantedPosition - pivot;
    const float wanted = line.Magnitude();
    if (wanted < 1e-3f) return;
    const float free = FreeDistance(car, pivot, line / wanted, wanted);
    // In at once (the camera may never be inside a body), out smoothly, so a passing lorry never pops the view.
    if (allowed < 0.0f) allowed = wanted;
    allowed = free < allowed ? free : std::min({free, wanted, allowed + releaseSpeed * Engine::Time::deltaTime()});
    if (allowed < wanted) transform()->SetPosition(PulledIn(pivot, wantedPosition, allowed));
}

}  // namespace Korvane
