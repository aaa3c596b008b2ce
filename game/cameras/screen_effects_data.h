// The designer data of the race camera's effects (assets/screen_effects.json): the strength curves, the
// scales and the noise profile of the race virtual camera.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/camera/camera.h"
#include "engine/math/animation_curve.h"

namespace Korvane {

struct ScreenEffectsData {
    float maxShake = 0.1f;
    float maxFrequency = 1.5f;
    float maxWarp = 20.0f;
    Engine::AnimationCurve shakeAmplitudeCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 2.0f);
    Engine::AnimationCurve warpCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    Engine::AnimationCurve screenFovCurve = Engine::AnimationCurve::Linear(-1.0f, -1.0f, 1.0f, 1.0f);
    Engine::AnimationCurve screenShakeCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    Engine::NoiseProfile noiseProfile = Engine::NoiseProfile::Handheld();

    // Fields missing from the document keep their values; a malformed field fails the whole read.
    [[nodiscard]] static bool FromJson(const nlohmann::json& json, ScreenEffectsData& out, std::string* error = nullptr);
    // The file in the assets folder. Missing or bad data is logged and the built-in values are used.
    static ScreenEffectsData Load();
    static ScreenEffectsData Load(const std::string& path);
    static std::string DefaultPath();
};

}  // namespace Korvane
