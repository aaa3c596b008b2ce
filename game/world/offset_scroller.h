// Slides a material's texture along v with game time: running water, drifting haze.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace Engine {
class Material;
}

namespace Korvane {

class OffsetScroller final : public Engine::Behaviour {
    ENGINE_COMPONENT(OffsetScroller)
public:
    // Texture cycles per second.
    float scrollSpeed = 0.0f;
    Engine::Vector2 savedOffset{0, 0};

    // The v offset at game time `time`, in [0, 1).
    static float OffsetAt(float time, float scrollSpeed);

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    // The renderer's shared material: every object drawn with it scrolls together.
    std::shared_ptr<Engine::Material> material;
};

}  // namespace Korvane
