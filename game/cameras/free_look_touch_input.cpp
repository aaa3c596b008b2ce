#include "game/cameras/free_look_touch_input.h"

#include "engine/camera/orbit_camera.h"
#include "engine/core/game_object.h"
#include "engine/math/mathf.h"

namespace Korvane {

void FreeLookTouchInput::Awake() { orbit = GetComponent<Engine::OrbitCamera>(); }

void FreeLookTouchInput::Start() {
    if (auto* camera = orbit.Get()) rotationTarget = {camera->horizontalAxis, camera->verticalAxis};
}

void FreeLookTouchInput::Update() {
    tracker.Update([this](Engine::Vector2 p, Engine::Vector2 q) {
        rotationTarget.x -= sensitivity.x * (p.x - q.x);
        // Window pixels grow downwards: the sign turns so a move counts as it would with y up.
        rotationTarget.y -= sensitivity.y * (p.y - q.y);
    });
    rotationTarget.y = Engine::Mathf::Clamp01(rotationTarget.y);
    if (auto* camera = orbit.Get()) {
        camera->horizontalAxis = rotationTarget.x;
        camera->SetVerticalAxis(rotationTarget.y);
    }
}

}  // namespace Korvane
