// Keyboard and pointer state for the current frame. The window feeds real events; scripts feed the same.
#pragma once

#include <string>
#include <string_view>

#include "engine/math/vector.h"

namespace Engine {

enum class KeyCode {
    None,
    Up, Down, Left, Right,
    W, A, S, D, Q, E, R, F, G, P,
    Space, Return, Escape, LeftShift, RightShift, Tab, Backspace,
    Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7,
    Count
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
    static void BeginFrame();
    static void Reset();

    // "space", "up", "a", "1", "escape"... Unknown names give KeyCode::None.
    static KeyCode KeyFromName(std::string_view name);
};

}  // namespace Engine
