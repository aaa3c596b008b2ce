// Slides a panel between its place and a hidden spot marked by another rectangle, on game time.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/ui/rect_transform.h"

namespace Korvane {

class SlideAnimation final : public Engine::Behaviour {
    ENGINE_COMPONENT(SlideAnimation)
public:
    // Scene-set.
    Engine::Ref<Engine::RectTransform> content;
    Engine::Ease showEaseType = Engine::Ease::OutCubic;
    float showDuration = 0.8f;
    // Scene-set: where the content sits while hidden.
    Engine::Ref<Engine::RectTransform> hidePoint;
    Engine::Ease hideEaseType = Engine::Ease::InCubic;
    float hideDuration = 0.8f;
    // Real time instead of game time, for panels shown while the game is frozen.
    bool realTime = false;
    // Slides in from the hide point whenever the object is switched on.
    bool showOnEnable = false;

    void Show(bool immediately = false);
    void Hide(bool immediately = false);

    void OnEnable() override;

private:
    void MoveTo(Engine::Vector2 to, float duration, Engine::Ease ease);
};

}  // namespace Korvane
