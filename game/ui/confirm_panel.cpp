/*
 * Scales the panel up in Show and down in Hide, with _isShowing turning a repeated call into a
 * no-op.
 */
#include "game/ui/confirm_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace Korvane {

void ConfirmPanel::Show() {
    if (_isShowing) return;
    _isShowing = true;
    Engine::Tweens::Kill(gameObject());
    gameObject()->SetActive(true);
    transform()->SetLocalScale({0, 0, 0});
    Engine::Tweens::Scale(transform(), 1.0f, kDuration).SetEase(Engine::Ease::OutExpo);
}

void ConfirmPanel::Hide() {
    if (!_isShowing) return;
    _isShowing = false;
    Engine::Tweens::Kill(gameObject());
    Engine::Tweens::Scale(transform(), 0.0f, kDuration)
        .SetEase(Engine::Ease::OutExpo)
        .OnComplete([go = Engine::Ref<Engine::GameObject>(gameObject())] {
            // Switching off waits for the shrink to end, and the Ref is checked because the object
            // may be gone by then.
            if (auto* g = go.Get()) g->SetActive(false);
        });
}

}  // namespace Korvane
