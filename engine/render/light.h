// Scene lights: one directional sun lights everything; point lights light what is within their range.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace Engine {

enum class LightType { Directional, Point };

class Light final : public Behaviour {
    ENGINE_COMPONENT(Light)
public:
    Light() = default;
    Light(const Light& other) = default;

    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    // Point lights only: metres from the light where its contribution reaches zero.
    float range = 10.0f;

    // Every enabled light on an active object, in the order they were enabled.
    static std::vector<Light*> allLights();
    // The directional light the renderer shades with: the brightest enabled one, or null.
    static Light* sun();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
