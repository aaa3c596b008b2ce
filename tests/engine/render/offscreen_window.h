// One real GL window per test suite, on SDL's offscreen driver, for tests that read back what was drawn.
// Where the machine cannot make a context the suite's tests skip with the reason.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/render/window.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace EngineTest {

class OffscreenWindow {
public:
    // From SetUpTestSuite.
    static void Open(const char* title, int width, int height) {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();  // Mesa's JIT keeps allocations of its own until the process ends
#endif
        if (const char* previous = std::getenv("SDL_VIDEODRIVER")) previousDriver() = previous;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        if (!Engine::Window::Open(title, width, height, error)) openError() = error;
    }
    // From TearDownTestSuite.
    static void Close() {
        if (Engine::Window::IsOpen()) Engine::Window::Close();
        if (previousDriver())
            setenv("SDL_VIDEODRIVER", previousDriver()->c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
        previousDriver().reset();
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }
    static bool IsOpen() { return Engine::Window::IsOpen(); }
    // Why Open failed, for the skip message.
    static const std::string& Error() { return openError(); }

private:
    static std::string& openError() {
        static std::string error;
        return error;
    }
    static std::optional<std::string>& previousDriver() {
        static std::optional<std::string> driver;
        return driver;
    }
};

}  // namespace EngineTest
