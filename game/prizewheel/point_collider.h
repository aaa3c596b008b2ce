// A pin between two slices, and the pointer above the strip: the pin flashes and ticks while the pointer
// touches it; the slice the pointer enters is the one the strip would grant.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Engine {
class Image;
}

namespace Spinvale {

class PointCollider final : public Engine::Behaviour {
    ENGINE_COMPONENT(PointCollider)
public:
    Engine::Ref<Engine::Image> pointSprite;

    void Start() override;
    void OnTriggerEnter2D(Engine::Collider2D* other) override;
    void OnTriggerExit2D(Engine::Collider2D* other) override;
};

class SpinPointer final : public Engine::Behaviour {
    ENGINE_COMPONENT(SpinPointer)
public:
    void OnTriggerEnter2D(Engine::Collider2D* other) override;
};

}  // namespace Spinvale
