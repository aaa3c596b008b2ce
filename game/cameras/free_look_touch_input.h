// Turns an orbit camera straight from raw touches, without a drag area.
#pragma once

#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "game/cameras/touch_tracker.h"

namespace Engine {
class OrbitCamera;
class Text;
}  // namespace Engine

namespace Korvane {

class FreeLookTouchInput final : public Engine::Behaviour {
    ENGINE_COMPONENT(FreeLookTouchInput)
public:
    FreeLookTouchInput() = default;
    FreeLookTouchInput(const FreeLookTouchInput& other) = default;

    Engine::Vector2 sensitivity{0.2f, 0.01f};
    Engine::Ref<Engine::Text> debugText;

    Engine::Vector2 RotationTarget() const { return rotationTarget; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Engine::Ref<Engine::OrbitCamera> orbit;
    TouchTracker tracker;
    Engine::Vector2 rotationTarget{};
};

}  // namespace Korvane
