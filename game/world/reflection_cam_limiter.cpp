/*
 * Switches a camera on at a fixed rate and off again a frame later. The timer set up in Start
 * calls EnableCamera, which raises enabledThisFrame; LateUpdate turns that into rendered, and on
 * its next pass switches the camera off unless the timer has fired again.
 */
#include "game/world/reflection_cam_limiter.h"

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace Korvane {

void ReflectionCamLimiter::Start() {
    reflectionCamera = GetComponent<Engine::Camera>();
    if (!reflectionCamera) {
        Engine::Log::Error("ReflectionCamLimiter on \"" + gameObject()->name() + "\": the object has no camera");
        return;
    }
    if (FPS <= 0.0f) {
        Engine::Log::Error("ReflectionCamLimiter on \"" + gameObject()->name() + "\": FPS must be above 0; using 5");
        FPS = 5.0f;
    }
    // At FPS 5 the timer fires without delay and then every 0.2 seconds.
    InvokeRepeating("EnableCamera", 0.0f, 1.0f / FPS);
}

void ReflectionCamLimiter::EnableCamera() {
    if (!reflectionCamera) return;
    reflectionCamera->SetEnabled(true);
    enabledThisFrame = true;
}

void ReflectionCamLimiter::LateUpdate() {
    if (!reflectionCamera) return;
    if (enabledThisFrame) {
        enabledThisFrame = false;
        rendered = true;
    } else if (rendered) {
        rendered = false;
        reflectionCamera->SetEnabled(false);
    }
}

void ReflectionCamLimiter::OnDestroy() { CancelInvoke(); }

}  // namespace Korvane
