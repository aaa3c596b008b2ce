// Keyboard and pointer state for the current frame. The window feeds real events; scripts feed the same.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vector.h"

namespace Engine {

enum class KeyCode {
    None,
    Up, Down, Left, Right,
    W, A, S, D, Q, E, R, F, G, P,
    Space, Return, Escape, LeftShift, RightShift, Tab, Backspace,
    Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7,
    F1, F3,
    C, Plus, Minus,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen (or the mouse standing in for one), in window pixels from the top-left.
struct Touch {
    int fingerId = 0;
    Vector2 position{};
    Vector2 deltaPosition{};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);  // pressed this frame
    static bool GetKeyUp(KeyCode key);    // released this frame
    static bool anyKey();

    // Event sources (window, script) call these; BeginFrame turns them into this frame's state.
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);
    // A finger (or the mouse, as finger 0) went down, moved or lifted. A tap that goes down and up between two
    // frames still shows as Began in one frame and Ended in the next.
    static void FingerDown(int fingerId, Vector2 pixel);
    static void FingerMove(int fingerId, Vector2 pixel);
    static void FingerUp(int fingerId, Vector2 pixel);
    // The mouse wheel turned by `steps` notches (positive away from the player).
    static void Scroll(float steps);
    static void BeginFrame();

    // This frame's touches, in the order the fingers went down.
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    // Notches the wheel turned since the last frame.
    static float mouseScrollDelta();
    static void Reset();

    // "space", "up", "a", "1", "escape"... Unknown names give KeyCode::None.
    static KeyCode KeyFromName(std::string_view name);
};

}  // namespace Engine
