/*
 * Parks the results screen out of view in Hide and tweens it into place in Show. Awake calls the
 * first and Start the second, so the parked state is set before the entrance begins. The whole
 * sequence is timed by delays alone: all tweens are started at once in Show.
 */
#include "game/ui/end_screen_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"

namespace Korvane {
namespace {

Engine::RectTransform* RectOf(const Engine::Ref<Engine::GameObject>& go) {
    return go ? go->GetComponent<Engine::RectTransform>() : nullptr;
}

}  // namespace

void EndScreenPanel::Hide() {
    Engine::Tweens::Kill(gameObject());
    if (auto* rt = gameObject()->GetComponent<Engine::RectTransform>()) rt->anchoredPosition.y = kHiddenY;
    for (auto& panel : panels) {
        if (auto* rt = RectOf(panel)) {
            Engine::Tweens::Kill(panel.Get());
            // The shift is relative, so the panel leaves from wherever it stands; Show slides it
            // to an absolute x of 0.
            rt->anchoredPosition.x -= kHiddenPanelShift;
        }
    }
    for (auto& button : buttons) {
        if (!button) continue;
        Engine::Tweens::Kill(button.Get());
        button->transform()->SetLocalScale(Engine::Vector3::zero());
    }
}

void EndScreenPanel::Show() {
    if (auto* rt = gameObject()->GetComponent<Engine::RectTransform>())
        Engine::UiTweens::AnchorPos(rt, {rt->anchoredPosition.x, 0.0f}, kMoveSeconds)
            .SetDelay(kDropDelay)
            .SetEase(Engine::Ease::OutBack)
            .SetUpdate(true);
    // A missing panel still uses up its turn, because the delay comes from the index: panels 0, 1
    // and 2 start at 0.8, 1.1 and 1.4 seconds.
    for (size_t i = 0; i < panels.size(); ++i) {
        Engine::RectTransform* rt = RectOf(panels[i]);
        if (!rt) continue;
        Engine::Tweens::Value(-kPanelSlideFrom, 0.0f, kMoveSeconds, [rt](float x) { rt->anchoredPosition.x = x; })
            .SetTarget(rt)
            .SetDelay(kFirstPanelDelay + kPanelStagger * static_cast<float>(i))
            .SetEase(Engine::Ease::OutExpo)
            .SetUpdate(true);
    }
    // With three panels this is 1.4 + 3 * 0.6 = 3.2 seconds, well after the last panel has landed
    // at 1.7.
    const float buttonsDelay = kButtonsDelayBase + kButtonsDelayPerPanel * static_cast<float>(panels.size());
    for (auto& button : buttons) {
        if (!button) continue;
        Engine::Tweens::Scale(button->transform(), 1.0f, kMoveSeconds)
            .SetDelay(buttonsDelay)
            .SetEase(Engine::Ease::OutExpo)
            .SetUpdate(true);
    }
}

}  // namespace Korvane
