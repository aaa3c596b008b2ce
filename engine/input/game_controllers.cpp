/*
 * Folds the state of several pads into one set of axes and buttons that stays fixed for a frame.
 * Event calls write each pad's latest values into its own Pad entry; BeginFrame then merges the
 * entries into the shared State, which the axis and button getters read. It should run once a
 * frame, because a second run would copy held into previous and lose the edges that GetButtonDown
 * and GetButtonUp report.
 */
#include "engine/input/game_controllers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "engine/math/mathf.h"

namespace Engine {
namespace {

constexpr size_t kAxes = static_cast<size_t>(PadAxis::Count);
constexpr size_t kButtons = static_cast<size_t>(PadButton::Count);

struct Pad {
    std::array<float, kAxes> axes{};
    std::array<bool, kButtons> buttons{};
    // Pressed and released between two frames: still counts once.
    std::array<bool, kButtons> tapped{};
};

struct State {
    std::map<int, Pad> pads;
    std::array<float, kAxes> axes{};
    std::array<bool, kButtons> held{}, previous{};
};

State& S() {
    static State s;
    return s;
}

float WithoutDeadZone(float v) {
    const float a = std::fabs(v);
    if (a <= GameControllers::kStickDeadZone) return 0.0f;
    // Rescaled so that travel grows from 0 at the edge of the dead zone instead of jumping: 0.575
    // gives (0.575 - 0.15) / 0.85 = 0.5.
    const float scaled = std::min(1.0f, (a - GameControllers::kStickDeadZone) / (1.0f - GameControllers::kStickDeadZone));
    return v < 0.0f ? -scaled : scaled;
}

}  // namespace

void GameControllers::Connected(int pad) { S().pads.try_emplace(pad); }

void GameControllers::Disconnected(int pad) { S().pads.erase(pad); }

void GameControllers::SetAxis(int pad, PadAxis axis, float value) {
    // A non-finite value is dropped and the axis keeps its last reading.
    if (!std::isfinite(value)) return;
    S().pads[pad].axes[static_cast<size_t>(axis)] = Mathf::Clamp(value, -1.0f, 1.0f);
}

void GameControllers::SetButton(int pad, PadButton button, bool down) {
    Pad& p = S().pads[pad];
    p.buttons[static_cast<size_t>(button)] = down;
    if (down) p.tapped[static_cast<size_t>(button)] = true;
}

void GameControllers::BeginFrame() {
    State& s = S();
    s.previous = s.held;
    s.held.fill(false);
    s.axes.fill(0.0f);
    for (auto& [id, pad] : s.pads) {
        for (size_t i = 0; i < kButtons; ++i) {
            // A tap that is already over shows as held only if the merged button was up last
            // frame.
            s.held[i] = s.held[i] || pad.buttons[i] || (pad.tapped[i] && !s.previous[i]);
            pad.tapped[i] = false;
        }
        for (size_t i = 0; i < kAxes; ++i) {
            const float v = WithoutDeadZone(pad.axes[i]);
            // Sizes are compared without sign, so -0.8 on one pad beats 0.5 on another.
            if (std::fabs(v) > std::fabs(s.axes[i])) s.axes[i] = v;
        }
    }
    // Raised last, so listeners see this frame's finished state.
    if (GetButtonDown(PadButton::Start)) OnPauseRequested.Raise();
}

int GameControllers::count() { return static_cast<int>(S().pads.size()); }
float GameControllers::GetAxis(PadAxis axis) { return S().axes[static_cast<size_t>(axis)]; }
bool GameControllers::GetButton(PadButton b) { return S().held[static_cast<size_t>(b)]; }
bool GameControllers::GetButtonDown(PadButton b) { return S().held[static_cast<size_t>(b)] && !S().previous[static_cast<size_t>(b)]; }
bool GameControllers::GetButtonUp(PadButton b) { return !S().held[static_cast<size_t>(b)] && S().previous[static_cast<size_t>(b)]; }

void GameControllers::Reset() {
    State& s = S();
    s.pads.clear();
    s.axes.fill(0.0f);
    s.held.fill(false);
    s.previous.fill(false);
}

}  // namespace Engine
