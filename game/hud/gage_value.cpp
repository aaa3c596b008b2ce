/*
 * Interpolates linearly between the two fill limits, so limits of 0.1 and 0.6 turn a value of 0.5
 * into 0.35.
 */
#include "game/hud/gage_value.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/ui/graphic.h"

namespace Korvane {

void GageValue::SetValue(float value) {
    if (auto* image = GetComponent<Engine::Image>())
        image->fillAmount = Engine::Mathf::Lerp(minFill, maxFill, std::isnan(value) ? 0.0f : Engine::Mathf::Clamp01(value));
}

}  // namespace Korvane
