// An on-screen control held down rather than clicked: the pedals and the turn buttons. A finger, the mouse,
// a script's hold, a key, a pad or the autopilot each hold it in their own right; it is held while any of
// them holds it, so letting go of a key does not lift a thumb that still rests on the pedal.
#pragma once

#include <cstdint>

#include "engine/core/event.h"
#include "engine/ui/button.h"

namespace Korvane {

enum class HoldSource : uint8_t { Pointer, Keyboard, Controller, Autopilot };

class HoldButton final : public Engine::Button {
    ENGINE_COMPONENT(HoldButton)
public:
    Engine::Event<> OnHold;
    Engine::Event<> OnHoldStart;
    Engine::Event<> OnHoldEnd;
    // The control sinks a little under the thumb while held.
    float pressedScale = 1.0f;

    bool Holding() const { return holders != 0; }
    bool HeldBy(HoldSource source) const { return (holders & Bit(source)) != 0; }

    // Ignored while the button cannot be pressed (hidden, or locked by a canvas group).
    void Press(HoldSource source);
    void Release(HoldSource source);
    void ReleaseAll();
    void Set(HoldSource source, bool held) { held ? Press(source) : Release(source); }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    static uint8_t Bit(HoldSource s) { return static_cast<uint8_t>(1u << static_cast<unsigned>(s)); }

    uint8_t holders = 0;
    Engine::Subscription downSubscription, upSubscription;
};

}  // namespace Korvane
