/*
 * Eases a camera's field of view towards its starting value plus a curve-driven warp, closing a
 * dt-sized share of the gap per frame.
 */
#include "game/cameras/screen_fov.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/math/mathf.h"

namespace Korvane {

void ScreenFOV::Awake() { instance = this; }

void ScreenFOV::Start() {
    targetCamera = GetComponent<Engine::Camera>();
    // Taken once at start, so later outside changes to the camera's field of view are pulled back
    // to this base.
    if (targetCamera) baseFOV = targetCamera->fieldOfView;
}

void ScreenFOV::Update() {
    Engine::Camera* camera = targetCamera.Get();
    if (!camera) return;
    if (warpAmount == 0.0f) {
        camera->fieldOfView = baseFOV;
        return;
    }
    targetWarp = animationCurve.Evaluate(Engine::Mathf::Clamp(warpAmount, -1.0f, 1.0f)) * maxWarp;
    float difference = baseFOV + targetWarp - camera->fieldOfView;
    float dt = Engine::Time::deltaTime();
    float limit = std::fabs(difference) * dt;
    camera->fieldOfView += Engine::Mathf::Clamp(difference * dt, -limit, limit);
}

}  // namespace Korvane
