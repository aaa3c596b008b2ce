#include "game/world/cubemap_rotation.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/render/render_settings.h"

namespace Korvane {

float CubemapRotation::AngleAfter(float start, float degreesPerSecond, float seconds) {
    // Wrapped so the angle keeps its precision however long the race runs.
    float angle = std::fmod(start + degreesPerSecond * seconds, 360.0f);
    if (angle < 0.0f) angle += 360.0f;
    return angle;
}

void CubemapRotation::FixedUpdate() {
    Engine::RenderSettings::SetSkyboxRotation(AngleAfter(Engine::RenderSettings::skyboxRotation(), rotation, Engine::Time::deltaTime()));
}

}  // namespace Korvane
