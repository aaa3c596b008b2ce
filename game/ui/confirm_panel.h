// A question over a screen (buy this paint?) that pops open from nothing and shrinks away.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

namespace Korvane {

class ConfirmPanel final : public Engine::Behaviour {
    ENGINE_COMPONENT(ConfirmPanel)
public:
    static constexpr float kDuration = 0.3f;

    // Callers set the question and the confirm listener through these.
    Engine::Ref<Engine::Text> DescriptionLabel;
    Engine::Ref<Engine::Button> ConfirmButton;

    bool IsShowing() const { return _isShowing; }
    void Show();
    void Hide();

private:
    bool _isShowing = false;
};

}  // namespace Korvane
