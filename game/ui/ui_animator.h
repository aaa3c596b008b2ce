// A hand-made state animation on a UI element: named triggers start it, and it tells how long the state it
// is playing lasts, so a fade can wait for the exit animation before it hides the screen.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace Korvane {

class UiAnimator final : public Engine::Behaviour {
    ENGINE_COMPONENT(UiAnimator)
public:
    // Real seconds the state started by the last trigger plays.
    float currentStateLength = 0.0f;
    // Raised with the trigger's name; the element's owner plays the state.
    Engine::Event<const std::string&> onTrigger;

    void SetTrigger(const std::string& name) { onTrigger.Raise(name); }
    float CurrentStateLength() const { return currentStateLength; }
};

}  // namespace Korvane
