#include "game/hud/hold_button.h"

#include "engine/core/transform.h"
#include "engine/ui/graphic.h"

namespace Korvane {

void HoldButton::Awake() {
    // A touch, the mouse and a script's hold all come through the button's own press.
    downSubscription = onPointerDown.Listen([this] { Press(HoldSource::Pointer); });
    upSubscription = onPointerUp.Listen([this] { Release(HoldSource::Pointer); });
}

void HoldButton::Press(HoldSource source) {
    if (HeldBy(source) || !CanBePressed()) return;
    const bool first = holders == 0;
    holders |= Bit(source);
    if (first) OnHoldStart.Raise();
}

void HoldButton::Release(HoldSource source) {
    if (!HeldBy(source)) return;
    holders &= static_cast<uint8_t>(~Bit(source));
    if (source == HoldSource::Pointer) PointerUp();
    if (holders == 0) OnHoldEnd.Raise();
}

void HoldButton::ReleaseAll() {
    for (HoldSource s : {HoldSource::Pointer, HoldSource::Keyboard, HoldSource::Controller, HoldSource::Autopilot}) Release(s);
}

void HoldButton::Update() {
    if (Holding()) OnHold.Raise();
}

void HoldButton::LateUpdate() {
    if (Engine::Graphic* graphic = targetGraphic.Get())
        graphic->tint = !CanBePressed() ? disabledColor : Holding() ? pressedColor : normalColor;
    const float scale = Holding() ? pressedScale : 1.0f;
    transform()->SetLocalScale({scale, scale, 1.0f});
}

void HoldButton::OnDisable() {
    // A control hidden mid-press (a layout change) lets go of everything that held it.
    ReleaseAll();
    Button::OnDisable();
}

}  // namespace Korvane
