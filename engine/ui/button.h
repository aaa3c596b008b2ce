// A pressable control. Touches, mouse clicks, the autopilot and test scripts all press it the same way.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace Engine {

class Button : public Behaviour {
    ENGINE_COMPONENT(Button)
public:
    bool interactable = true;
    Event<> onClick;
    Event<> onPointerDown;
    Event<> onPointerUp;

    // A full press: down, up, click. Ignored when not interactable or not active and enabled.
    void Click();
    void PointerDown();
    void PointerUp();
    bool IsPressed() const { return pressed_; }
    bool CanBePressed() const { return interactable && isActiveAndEnabled(); }

    void OnDisable() override;

private:
    bool pressed_ = false;
};

// A line of text shown to the player (labels, counters, messages). Rich-text tags are kept as written.
class Text : public Component {
    ENGINE_COMPONENT(Text)
public:
    std::string text;
    float fontSize = 36;
};

}  // namespace Engine
