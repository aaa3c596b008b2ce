// Tweens of UI elements: anchored position, alpha and colour. They follow the rules of engine/tween
// (start values read when the tween starts; the element is the target, so destroying it stops the tween);
// SetUpdate(true) runs them on real time for screens shown while the game is paused.
#pragma once

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"

namespace Engine {

class RectTransform;
class CanvasGroup;
class Graphic;

namespace UiTweens {

Tween AnchorPos(RectTransform* element, Vector2 to, float duration);
Tween Fade(CanvasGroup* group, float toAlpha, float duration);
Tween Fade(Graphic* graphic, float toAlpha, float duration);
Tween ColorTo(Graphic* graphic, Color to, float duration);

}  // namespace UiTweens
}  // namespace Engine
