/*
 * Turns the shared fog settings into two answers: how much of a surface shows at a distance, and
 * how far away drawing stops being worthwhile. Both switch on the same fog mode and must agree,
 * because the renderer and the particle pass skip things beyond FogOpaqueDistance. The settings
 * are static, so a change holds for the whole process until it is set again or reset.
 */
#include "engine/render/render_settings.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/assert.h"

namespace Engine {

void RenderSettings::SetFogDensity(float density) {
    ENGINE_ASSERT(density >= 0.0f, "RenderSettings::SetFogDensity: a density is never negative");
    fogDensity_ = density;
}

float RenderSettings::FogVisibility(float distance) {
    if (!fog_) return 1.0f;
    // A negative distance would push the plain exponential above 1.
    distance = std::max(distance, 0.0f);
    switch (fogMode_) {
        case FogMode::Linear: {
            // An empty range acts as a wall at the start distance.
            if (fogEndDistance_ <= fogStartDistance_) return distance < fogStartDistance_ ? 1.0f : 0.0f;
            // With fog from 100 to 300, a surface at 150 keeps (300 - 150) / 200 = 0.75.
            return std::clamp((fogEndDistance_ - distance) / (fogEndDistance_ - fogStartDistance_), 0.0f, 1.0f);
        }
        case FogMode::Exponential: return std::exp(-fogDensity_ * distance);
        case FogMode::ExponentialSquared: {
            const float d = fogDensity_ * distance;
            return std::exp(-d * d);
        }
    }
    return 1.0f;
}

// Repeats the initial values in the header, so a default changed there must change here too.
void RenderSettings::ResetForTests() {
    fog_ = false;
    fogMode_ = FogMode::Linear;
    fogColor_ = {0.5f, 0.5f, 0.5f, 1.0f};
    fogDensity_ = 0.01f;
    fogStartDistance_ = 0.0f;
    fogEndDistance_ = 300.0f;
    ambientLight_ = {0.21f, 0.23f, 0.26f, 1.0f};
    skyboxRotation_ = 0.0f;
    skyClouds_ = 0.0f;
}

float RenderSettings::FogOpaqueDistance() {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    if (!fog_) return kInfinity;
    // exp(-x) falls below 1/255 at x = ln 255.
    const float ln255 = std::log(255.0f);
    // At a density of 0.01 the exponential mode gives about 554 metres and the squared one about
    // 235. Zero density never hides anything, hence infinity instead of a division by zero.
    switch (fogMode_) {
        case FogMode::Linear: return fogEndDistance_ <= fogStartDistance_ ? fogStartDistance_ : fogEndDistance_;
        case FogMode::Exponential: return fogDensity_ > 0.0f ? ln255 / fogDensity_ : kInfinity;
        case FogMode::ExponentialSquared: return fogDensity_ > 0.0f ? std::sqrt(ln255) / fogDensity_ : kInfinity;
    }
    return kInfinity;
}

}  // namespace Engine
