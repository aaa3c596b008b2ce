/*
 * Builds tweens that carry one value of a UI element from its current state to a target. Each
 * public function asserts its element and hands Of a getter and setter; Of wraps them in a start
 * function for detail::CreateTween, which returns the step function that writes the blended value.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/core/assert.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace Engine::UiTweens {

using detail::LerpValue;
using detail::TweenApply;

namespace {

// A tween of one value of a UI element: `get` reads the start when the tween starts, `set` writes each step.
template <class T, class Get, class Set>
Tween Of(Object* element, float duration, T to, Get get, Set set) {
    // The start value is read inside this lambda, not when Of is called, so a change made in
    // between is where the tween begins. Captures are by value because the lambdas outlive this
    // call.
    return detail::CreateTween(duration, [to, get, set] {
        const T from = get();
        return TweenApply([from, to, set](float p) { set(LerpValue(from, to, p)); });
    }, element);
}

}  // namespace

Tween AnchorPos(RectTransform* element, Vector2 to, float duration) {
    ENGINE_ASSERT(element, "UiTweens::AnchorPos: the element is null; tween a live RectTransform");
    return Of(element, duration, to, [element] { return element->anchoredPosition; },
              [element](Vector2 v) { element->anchoredPosition = v; });
}

Tween Fade(CanvasGroup* group, float toAlpha, float duration) {
    ENGINE_ASSERT(group, "UiTweens::Fade: the canvas group is null");
    return Of(group, duration, toAlpha, [group] { return group->alpha; }, [group](float a) { group->alpha = a; });
}

Tween Fade(Graphic* graphic, float toAlpha, float duration) {
    ENGINE_ASSERT(graphic, "UiTweens::Fade: the graphic is null");
    return Of(graphic, duration, toAlpha, [graphic] { return graphic->color.a; }, [graphic](float a) { graphic->color.a = a; });
}

Tween ColorTo(Graphic* graphic, Color to, float duration) {
    ENGINE_ASSERT(graphic, "UiTweens::ColorTo: the graphic is null");
    // Goes through Vector4 so that one blend covers all four channels, alpha included.
    const Vector4 target{to.r, to.g, to.b, to.a};
    return Of(graphic, duration, target, [graphic] { const Color c = graphic->color; return Vector4{c.r, c.g, c.b, c.a}; },
              [graphic](Vector4 v) { graphic->color = {v.x, v.y, v.z, v.w}; });
}

}  // namespace Engine::UiTweens
