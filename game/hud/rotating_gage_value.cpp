/*
 * Turns a value into a rotation of the needle's own transform: with ends 120 and -120, 0.25 gives
 * 60 degrees.
 */
#include "game/hud/rotating_gage_value.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"

namespace Korvane {

void RotatingGageValue::SetValue(float v) {
    value = std::isnan(v) ? 0.0f : Engine::Mathf::Clamp01(v);
    transform()->SetLocalRotation(Engine::Quaternion::Euler(0.0f, 0.0f, Engine::Mathf::Lerp(minRotate, maxRotate, value)));
}

}  // namespace Korvane
