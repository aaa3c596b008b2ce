// The desktop window and its OpenGL context (SDL2). Headless runs never create one.
#pragma once

#include <functional>
#include <string>

namespace Engine {

struct WindowEvents {
    std::function<void()> quit;
    std::function<void(bool paused)> pause;  // focus lost or minimised / back
};

class Window {
public:
    // Opens a resizable window with a GL 3.3 core context; returns false with the reason.
    [[nodiscard]] static bool Open(const std::string& title, int width, int height, std::string& error);
    static void Close();
    static bool IsOpen();
    // Handles pending window and input events.
    static void PumpEvents(const WindowEvents& events);
    static void Present();
    static void ToggleFullscreen();
    static int Width();
    static int Height();
    static const char* VideoDriver();
    // The SDL window and its GL context, for the developer panel's backends; null without a window.
    static void* NativeWindow();
    static void* NativeContext();
    // Sees every window event first (an SDL_Event); returning true keeps it from the game.
    static void SetEventFilter(std::function<bool(const void* event)> filter);
    // Whether presenting now waits for the display; false when the driver cannot (a virtual display).
    static bool SetVSync(bool on);
    // The display's refresh rate in Hz, 60 when it does not say.
    static int RefreshRate();
    // Reads back the last presented frame and writes a PNG.
    [[nodiscard]] static bool SaveScreenshot(const std::string& path, std::string& error);
};

}  // namespace Engine
