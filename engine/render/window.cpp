/*
 * Runs the program's one SDL window with its OpenGL 3.3 core context, and turns SDL events into
 * engine input and into quit and pause callbacks. The window, context, event filter and pause flag
 * are file-level state shared by all the methods, so there can be only one window at a time. Open
 * comes first, then PumpEvents and Present are called as frames go by, and Close tears everything
 * down. Events pass through the filter before they reach the engine's input.
 */
#include "engine/render/window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/sdl_game_controllers.h"

namespace Engine {
namespace {
SDL_Window* window = nullptr;

// Maps by the character on the key, not its position, so W follows the keyboard layout. Keys not
// listed become None, which is still passed on to Input.
KeyCode FromSdl(SDL_Keycode k) {
    switch (k) {
        case SDLK_F1: return KeyCode::F1;
        case SDLK_F3: return KeyCode::F3;
        case SDLK_c: return KeyCode::C;
        // "+" shares its key with "=" on most layouts.
        case SDLK_PLUS:
        case SDLK_EQUALS:
        case SDLK_KP_PLUS: return KeyCode::Plus;
        case SDLK_MINUS:
        case SDLK_KP_MINUS: return KeyCode::Minus;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_w: return KeyCode::W;
        case SDLK_a: return KeyCode::A;
        case SDLK_s: return KeyCode::S;
        case SDLK_d: return KeyCode::D;
        case SDLK_q: return KeyCode::Q;
        case SDLK_e: return KeyCode::E;
        case SDLK_r: return KeyCode::R;
        case SDLK_f: return KeyCode::F;
        case SDLK_g: return KeyCode::G;
        case SDLK_p: return KeyCode::P;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_1: return KeyCode::Alpha1;
        case SDLK_2: return KeyCode::Alpha2;
        case SDLK_3: return KeyCode::Alpha3;
        case SDLK_4: return KeyCode::Alpha4;
        case SDLK_5: return KeyCode::Alpha5;
        case SDLK_6: return KeyCode::Alpha6;
        case SDLK_7: return KeyCode::Alpha7;
        default: return KeyCode::None;
    }
}
SDL_GLContext context = nullptr;
// Gets a pointer to the SDL_Event as const void*, and returns true to keep the event from the
// engine.
std::function<bool(const void*)> eventFilter;
bool paused = false;

// Minimising can bring both a minimised and a focus-lost event. Only a change of state reaches the
// callback, so that pair pauses once.
void SetPaused(const WindowEvents& events, bool p) {
    if (paused == p) return;
    paused = p;
    if (events.pause) events.pause(p);
}
}  // namespace

bool Window::Open(const std::string& title, int width, int height, std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        error = std::string("could not start SDL video: ") + SDL_GetError();
        return false;
    }
    SdlInput::OpenSensors();
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!window) {
        error = std::string("could not open the window: ") + SDL_GetError();
        SDL_Quit();
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("could not create an OpenGL 3.3 context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        // Each failure undoes the steps before it, and clearing the pointer makes IsOpen return
        // false again.
        window = nullptr;
        SDL_Quit();
        return false;
    }
    SDL_GL_SetSwapInterval(0);  // the runner paces frames itself
    // glGetString needs a current context, which SDL_GL_CreateContext has just made.
    Log::Message(std::string("Window open (") + SDL_GetCurrentVideoDriver() + ", " +
                 reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ")");
    return true;
}

// The context goes before the window it was made for, and SDL itself last. The null checks cover a
// window that never opened.
void Window::Close() {
    SdlInput::CloseAll();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
    SDL_Quit();
}

bool Window::IsOpen() { return window != nullptr; }

void* Window::NativeWindow() { return window; }
void* Window::NativeContext() { return context; }
void Window::SetEventFilter(std::function<bool(const void* event)> filter) { eventFilter = std::move(filter); }

// Tells whether vsync is now on, not whether the call worked: switching it off returns false even
// on success.
bool Window::SetVSync(bool on) { return window && SDL_GL_SetSwapInterval(on ? 1 : 0) == 0 && on; }

int Window::RefreshRate() {
    SDL_DisplayMode mode{};
    const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    // Falls back to the first display when there is no window or its display can't be found, and
    // to 60 when the mode can't be read or SDL reports the rate as 0, meaning unknown.
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) != 0 || mode.refresh_rate <= 0) return 60;
    return mode.refresh_rate;
}

void Window::PumpEvents(const WindowEvents& events) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Quit skips the filter, so a filter that takes every event cannot keep the program from
        // closing.
        if (eventFilter && e.type != SDL_QUIT && eventFilter(&e)) continue;
        switch (e.type) {
            case SDL_QUIT:
                if (events.quit) events.quit();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        SetPaused(events, true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        SetPaused(events, false);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
                // Key repeats are ignored, or holding F11 would flip the window back and forth.
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
                if (!e.key.repeat) Input::PressKey(FromSdl(e.key.keysym.sym));
                break;
            case SDL_KEYUP:
                Input::ReleaseKey(FromSdl(e.key.keysym.sym));
                break;
            // The mouse is finger 0; SDL also reports touches as mouse events, which the finger events cover.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    Input::FingerDown(0, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                break;
            // Moves are sent with no button held as well, so finger 0 can move without having gone
            // down.
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    Input::FingerMove(0, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                break;
            case SDL_MOUSEWHEEL:
                if (e.wheel.which != SDL_TOUCH_MOUSEID) Input::Scroll(e.wheel.preciseY);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    Input::FingerUp(0, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                break;
            // Touch positions come in 0..1 of the window; fingers are numbered past the mouse.
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Scales to drawable pixels: x = 0.5 in a drawable 1920 wide becomes 960.
                const Vector2 pixel{e.tfinger.x * static_cast<float>(Width()), e.tfinger.y * static_cast<float>(Height())};
                // SDL's finger ids are 64-bit; the remainder fits them into an int, and adding 1
                // leaves 0 to the mouse. Id 2500007 becomes 500008.
                const int finger = 1 + static_cast<int>(e.tfinger.fingerId % 1000000);
                if (e.type == SDL_FINGERDOWN) Input::FingerDown(finger, pixel);
                else if (e.type == SDL_FINGERMOTION) Input::FingerMove(finger, pixel);
                else Input::FingerUp(finger, pixel);
                break;
            }
            default:
                // Whatever the cases above don't name, such as controller events, goes to the SDL
                // input code.
                SdlInput::Handle(e);
                break;
        }
    }
}

void Window::Present() {
    if (window) SDL_GL_SwapWindow(window);
}

void Window::ToggleFullscreen() {
    if (!window) return;
    bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Desktop fullscreen covers the screen at its current resolution, without changing the display
    // mode.
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Gives the size in pixels of the drawable surface, which can differ from the window's size in
// screen units; 0 without a window.
int Window::Width() {
    int w = 0, h = 0;
    if (window) SDL_GL_GetDrawableSize(window, &w, &h);
    return w;
}

int Window::Height() {
    int w = 0, h = 0;
    if (window) SDL_GL_GetDrawableSize(window, &w, &h);
    return h;
}

const char* Window::VideoDriver() { return window ? SDL_GetCurrentVideoDriver() : "none"; }

// Reads the back buffer, so call it after drawing and before Present: once swapped, that buffer's
// contents are undefined.
bool Window::SaveScreenshot(const std::string& path, std::string& error) {
    if (!window) {
        error = "a screenshot needs a window (run without --headless)";
        return false;
    }
    int w = Width(), h = Height();
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // Rows are packed with no padding, to match the w * 4 byte stride given to the PNG writer,
    // 5120 bytes for a width of 1280.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL returns the bottom row first and PNG stores the top row first. The flip is a global
    // stb setting and stays on for later writes.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4)) {
        error = "could not write " + path;
        return false;
    }
    return true;
}

}  // namespace Engine
