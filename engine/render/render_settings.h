// Scene-wide look: fog and ambient light. The race and the scenery set it; the renderer reads it each frame.
#pragma once

#include "engine/math/color.h"

namespace Engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings {
public:
    static bool fog() { return fog_; }
    static void SetFog(bool enabled) { fog_ = enabled; }
    static FogMode fogMode() { return fogMode_; }
    static void SetFogMode(FogMode mode) { fogMode_ = mode; }
    static Color fogColor() { return fogColor_; }
    static void SetFogColor(Color color) { fogColor_ = color; }
    // Used by the exponential modes.
    static float fogDensity() { return fogDensity_; }
    static void SetFogDensity(float density);
    // Used by the linear mode, metres from the camera.
    static float fogStartDistance() { return fogStartDistance_; }
    static void SetFogStartDistance(float distance) { fogStartDistance_ = distance; }
    static float fogEndDistance() { return fogEndDistance_; }
    static void SetFogEndDistance(float distance) { fogEndDistance_ = distance; }
    static Color ambientLight() { return ambientLight_; }
    static void SetAmbientLight(Color color) { ambientLight_ = color; }

    // How much of a surface at `distance` from the camera still shows through the fog: 1 clear, 0 all fog.
    static float FogVisibility(float distance);
    // Metres past which fog leaves less than one step of 255 of a surface; infinity without fog.
    static float FogOpaqueDistance();
    // Degrees the sky is turned about the vertical axis.
    static float skyboxRotation() { return skyboxRotation_; }
    static void SetSkyboxRotation(float degrees) { skyboxRotation_ = degrees; }
    // Share of the sky under clouds, 0 to 1.
    static float skyClouds() { return skyClouds_; }
    static void SetSkyClouds(float cover) { skyClouds_ = cover < 0.0f ? 0.0f : (cover > 1.0f ? 1.0f : cover); }

    // Back to the start-up look: no fog, a dim grey ambient.
    static void ResetForTests();

private:
    static inline bool fog_ = false;
    static inline FogMode fogMode_ = FogMode::Linear;
    static inline Color fogColor_{0.5f, 0.5f, 0.5f, 1.0f};
    static inline float fogDensity_ = 0.01f;
    static inline float fogStartDistance_ = 0.0f;
    static inline float fogEndDistance_ = 300.0f;
    static inline Color ambientLight_{0.21f, 0.23f, 0.26f, 1.0f};
    static inline float skyboxRotation_ = 0.0f;
    static inline float skyClouds_ = 0.0f;
};

}  // namespace Engine
