#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"

namespace Engine {

bool Button::CanBePressed() const { return interactable && isActiveAndEnabled() && CanvasGroup::InteractableOf(*gameObject()); }

void Button::PointerDown() {
    if (!CanBePressed() || pressed_) return;
    pressed_ = true;
    onPointerDown.Raise();
}

void Button::PointerUp() {
    if (!pressed_) return;
    pressed_ = false;
    pointer_ = -1;
    onPointerUp.Raise();
}

void Button::Click() {
    if (!CanBePressed()) return;
    PointerDown();
    PointerUp();
    onClick.Raise();
}

// A second finger on a held button neither presses it again nor lets it go.
void Button::OnPointerDown(PointerEventData& data) {
    if (pressed_) return;
    PointerDown();
    if (pressed_) pointer_ = data.pointerId;
}

void Button::OnPointerUp(PointerEventData& data) {
    if (data.pointerId == pointer_) PointerUp();
}

void Button::OnPointerClick(PointerEventData& /*data*/) {
    if (CanBePressed()) onClick.Raise();
}

void Button::LateUpdate() {
    if (Graphic* graphic = targetGraphic.Get())
        graphic->tint = !CanBePressed() ? disabledColor : pressed_ ? pressedColor : normalColor;
}

void Button::OnDisable() {
    // A button that goes away mid-press lets go.
    PointerUp();
}

}  // namespace Engine
