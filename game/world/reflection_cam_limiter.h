// Keeps a reflection camera to a few renders a second: it is enabled on a timer and put out again once
// it has drawn one frame.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Engine {
class Camera;
}

namespace Korvane {

class ReflectionCamLimiter final : public Engine::Behaviour {
    ENGINE_COMPONENT(ReflectionCamLimiter)
public:
    ReflectionCamLimiter() { RegisterInvokable("EnableCamera", &ReflectionCamLimiter::EnableCamera); }

    // Renders per second.
    float FPS = 5.0f;

    void Start() override;
    // The renderer draws after LateUpdate, so the frame after a render is where the camera goes out.
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void EnableCamera();

    Engine::Ref<Engine::Camera> reflectionCamera;
    bool enabledThisFrame = false;
    bool rendered = false;
};

}  // namespace Korvane
