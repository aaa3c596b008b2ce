/*
 * Start records the object's own angles once; LateUpdate then joins that x and z with the camera's
 * current y, so tilt and roll stay as they were at the start.
 */
#include "game/world/rotate_to_camera.h"

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace Korvane {

// A camera set beforehand is kept; the tag search only fills an empty reference.
void RotateToCamera::Start() {
    if (!mainCamera) mainCamera = Engine::GameObject::FindWithTag(Engine::Camera::kMainCameraTag);
    ownEuler = transform()->eulerAngles();
}

void RotateToCamera::LateUpdate() {
    if (!mainCamera) {
        Engine::Log::Error("RotateToCamera on \"" + gameObject()->name() +
                           "\": no main camera found; add one to the scene or set it on the reflection camera object");
        return;
    }
    transform()->SetEulerAngles({ownEuler.x, mainCamera->transform()->eulerAngles().y, ownEuler.z});
}

}  // namespace Korvane
