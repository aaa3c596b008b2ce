// A pressable control. Touches, mouse clicks, the keyboard, the autopilot and test scripts all press it
// the same way.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

namespace Engine {

class Button : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
    ENGINE_COMPONENT(Button)
public:
    bool interactable = true;
    Event<> onClick;
    Event<> onPointerDown;
    Event<> onPointerUp;

    // The look of the press: the target graphic is tinted by the state's colour.
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // A full press: down, up, click. Ignored when it cannot be pressed.
    void Click();
    void PointerDown();
    void PointerUp();
    bool IsPressed() const { return pressed_; }
    // Interactable, active and enabled, and under no canvas group that locks it.
    bool CanBePressed() const;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;

    void LateUpdate() override;
    void OnDisable() override;

private:
    bool pressed_ = false;
    int pointer_ = -1;
};

}  // namespace Engine
