#include "engine/ui/ui_tweens.h"

#include "engine/core/assert.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace Engine::UiTweens {

using detail::LerpValue;
using detail::TweenApply;

Tween AnchorPos(RectTransform* element, Vector2 to, float duration) {
    ENGINE_ASSERT(element, "UiTweens::AnchorPos: the element is null; tween a live RectTransform");
    return detail::CreateTween(duration, [element, to] {
        const Vector2 from = element->anchoredPosition;
        return TweenApply([element, from, to](float p) { element->anchoredPosition = LerpValue(from, to, p); });
    }, element);
}

Tween Fade(CanvasGroup* group, float toAlpha, float duration) {
    ENGINE_ASSERT(group, "UiTweens::Fade: the canvas group is null");
    return detail::CreateTween(duration, [group, toAlpha] {
        const float from = group->alpha;
        return TweenApply([group, from, toAlpha](float p) { group->alpha = LerpValue(from, toAlpha, p); });
    }, group);
}

Tween Fade(Graphic* graphic, float toAlpha, float duration) {
    ENGINE_ASSERT(graphic, "UiTweens::Fade: the graphic is null");
    return detail::CreateTween(duration, [graphic, toAlpha] {
        const float from = graphic->color.a;
        return TweenApply([graphic, from, toAlpha](float p) { graphic->color.a = LerpValue(from, toAlpha, p); });
    }, graphic);
}

Tween ColorTo(Graphic* graphic, Color to, float duration) {
    ENGINE_ASSERT(graphic, "UiTweens::ColorTo: the graphic is null");
    return detail::CreateTween(duration, [graphic, to] {
        const Color from = graphic->color;
        return TweenApply([graphic, from, to](float p) {
            graphic->color = {LerpValue(from.r, to.r, p), LerpValue(from.g, to.g, p), LerpValue(from.b, to.b, p),
                              LerpValue(from.a, to.a, p)};
        });
    }, graphic);
}

}  // namespace Engine::UiTweens
