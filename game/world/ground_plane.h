// The ground as far as the fog reaches: one wide plane kept under the camera, so blocks and fields never
// float over the sky below the horizon.
#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine

namespace Korvane {

class GroundPlane final : public Engine::Behaviour {
    ENGINE_COMPONENT(GroundPlane)
public:
    // Moves in whole steps so the plane's texture-free shading never swims.
    float step = 50.0f;
    void LateUpdate() override;

    // A plane of `size` metres a side at height `y`, in the given colour.
    static Engine::GameObject* Create(Engine::Scene& scene, Engine::Color color, float size = 3000.0f, float y = -0.3f);
};

}  // namespace Korvane
