// Turns the object about the vertical axis with the camera, keeping its own tilt and roll.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"

namespace Engine {
class GameObject;
}

namespace Korvane {

class RotateToCamera final : public Engine::Behaviour {
    ENGINE_COMPONENT(RotateToCamera)
public:
    // Null takes the object tagged "MainCamera".
    Engine::Ref<Engine::GameObject> mainCamera;

    void Start() override;
    void LateUpdate() override;

private:
    Engine::Vector3 ownEuler{0, 0, 0};
};

}  // namespace Korvane
