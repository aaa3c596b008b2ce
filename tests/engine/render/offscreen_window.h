// One real GL window per test suite, on SDL's offscreen driver, and its frames read back, for tests that check
// what was drawn. Where the machine cannot make a context the suite's tests skip with the reason.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/render/window.h"
#include "tests/engine/render/test_image.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace EngineTest {

// Set once a test process has made a GL context; offscreen_window.cpp then turns off LeakSanitizer's scan at
// exit for that process.
void MarkGlContextMade();

// The window's frame, read back through the screenshot path: kept at `keepPath` when one is given, else
// written to a scratch file named by the process too (ctest runs tests side by side, the same binary may run
// twice at once) and removed once read.
inline Image ReadWindowFrame(const std::string& name, const std::string& keepPath = "") {
    const std::string path = keepPath.empty() ? ::testing::TempDir() + "korvane-" + std::to_string(getpid()) + "-" + name + ".png" : keepPath;
    std::string error;
    Image image;
    if (!Engine::Window::SaveScreenshot(path, error))
        ADD_FAILURE() << error;
    else if (!image.Load(path))
        ADD_FAILURE() << "cannot read back " << path;
    if (keepPath.empty()) std::remove(path.c_str());
    return image;
}

class OffscreenWindow {
public:
    // From SetUpTestSuite.
    static void Open(const char* title, int width, int height) {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();  // Mesa's JIT keeps allocations of its own until the process ends
#endif
        MarkGlContextMade();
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
