#include "game/ui/slide_animation.h"

#include "engine/tween/tween.h"
#include "engine/ui/ui_tweens.h"

namespace Korvane {

void SlideAnimation::Show(bool immediately) { MoveTo({0, 0}, immediately ? 0.0f : showDuration, showEaseType); }

void SlideAnimation::Hide(bool immediately) {
    if (!hidePoint) return;
    MoveTo(hidePoint->anchoredPosition, immediately ? 0.0f : hideDuration, hideEaseType);
}

void SlideAnimation::OnEnable() {
    if (!showOnEnable) return;
    Hide(true);
    Show();
}

void SlideAnimation::MoveTo(Engine::Vector2 to, float duration, Engine::Ease ease) {
    Engine::RectTransform* rt = content.Get();
    if (!rt) return;
    Engine::Tweens::Kill(rt);
    // A zero-length tween would still wait for the next tween pass; an immediate move must land now.
    if (duration <= 0.0f) {
        rt->anchoredPosition = to;
        return;
    }
    Engine::UiTweens::AnchorPos(rt, to, duration).SetEase(ease).SetUpdate(realTime);
}

}  // namespace Korvane
