// The game's icons, drawn by code on a 128-pixel grid: flat shapes with round strokes, white so a widget
// tints them, except the coin, which is always gold. Rich-text labels name them by index (<sprite=0> is
// the coin, 1 the score star, 3 the distance flag).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/ui/rect_transform.h"

namespace Korvane {

enum class Icon : int {
    Coin = 0,
    Score = 1,
    Clock = 2,
    Distance = 3,
    Lock,
    ArrowLeft,
    ArrowRight,
    Gas,
    Brake,
    GearUp,
    GearDown,
    SteeringWheel,
    Settings,
    Play,
    Pause,
    Replay,
    Trophy,
    Video,
    Count
};

struct IconSheet {
    static constexpr int kCell = 128;
    int width = 0, height = 0;
    // Row 0 is the bottom of the sheet, as textures are stored; premultiplied by nothing (straight alpha).
    std::vector<Engine::Color32> pixels;

    // The icon's cell in sheet pixels.
    Engine::Rect CellOf(Icon icon) const;
    Engine::Color32 At(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
};

// Paints every icon; the same sheet on every call.
IconSheet BuildIconSheet();
// The sheet's size without its pixels.
IconSheet IconSheetLayout();

}  // namespace Korvane
