// Headless runs draw nothing, so what is painted only for the screen keeps just its size and settings
// there: layout and hit tests see the same sprites, and no pixel is painted or stored.
#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

#include "engine/core/time.h"
#include "engine/render/texture.h"

namespace Korvane {

inline bool PaintsPixels() { return !Engine::Application::isHeadless(); }

// A texture to paint on: blank when nothing is painted.
inline std::shared_ptr<Engine::Texture> PaintTarget(int width, int height) {
    return std::make_shared<Engine::Texture>(width, height, PaintsPixels() ? Engine::TexturePixels::Stored : Engine::TexturePixels::Blank);
}

// What `make` returns, made once per mode (each call site keeps its own): tests act as a window and as a
// headless run in one process, and a window must never draw a blank sprite made headless.
template <typename Make>
const std::invoke_result_t<Make>& OncePerMode(Make make) {
    static std::array<std::optional<std::invoke_result_t<Make>>, 2> made;
    static std::mutex guard;
    std::lock_guard lock(guard);
    auto& slot = made[PaintsPixels() ? 1 : 0];
    if (!slot) slot.emplace(make());
    return *slot;
}

}  // namespace Korvane
