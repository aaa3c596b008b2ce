// Game controllers (pads), merged into one: whichever pad moves a stick or presses a button drives the
// game. The window opens pads as they are plugged in and feeds their events here; tests feed the same.
#pragma once

#include "engine/core/event.h"

namespace Engine {

enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
enum class PadButton {
    A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DPadUp, DPadDown, DPadLeft, DPadRight, Count
};

class GameControllers {
public:
    // Stick travel read as rest: worn sticks do not sit exactly at the centre.
    static constexpr float kStickDeadZone = 0.15f;

    // Event sources call these; Input::BeginFrame turns them into this frame's state.
    static void Connected(int pad);
    static void Disconnected(int pad);
    // Sticks in -1..1 (y down, as pads report), triggers in 0..1.
    static void SetAxis(int pad, PadAxis axis, float value);
    static void SetButton(int pad, PadButton button, bool down);
    static void BeginFrame();

    static int count();
    // The largest travel of any pad, with the dead zone taken out and the rest rescaled to the full range.
    static float GetAxis(PadAxis axis);
    static bool GetButton(PadButton button);
    static bool GetButtonDown(PadButton button);
    static bool GetButtonUp(PadButton button);

    // Start was pressed: the game's pause screen listens.
    static inline Event<> OnPauseRequested;

    static void Reset();
};

}  // namespace Engine
