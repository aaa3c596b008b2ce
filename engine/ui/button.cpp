#include "engine/ui/button.h"

namespace Engine {

void Button::PointerDown() {
    if (!CanBePressed() || pressed_) return;
    pressed_ = true;
    onPointerDown.Raise();
}

void Button::PointerUp() {
    if (!pressed_) return;
    pressed_ = false;
    onPointerUp.Raise();
}

void Button::Click() {
    if (!CanBePressed()) return;
    PointerDown();
    PointerUp();
    onClick.Raise();
}

void Button::OnDisable() {
    // A button that goes away mid-press lets go.
    PointerUp();
}

}  // namespace Engine
