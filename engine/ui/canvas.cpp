/*
 * Converts points between screen pixels, canvas units and world space, and lists the active
 * canvases in drawing order. The pixel conversions read the window size and work out the scale on
 * every call, so a resize takes effect at once.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"

namespace Engine {

// At least 1 pixel each way, which keeps the logarithms and divisions below finite.
void Screen::SetSize(int width, int height) { size_ = {static_cast<float>(std::max(1, width)), static_cast<float>(std::max(1, height))}; }

float Canvas::ScaleFactor(Vector2 screen) const {
    if (renderMode == RenderMode::WorldSpace || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // A 3840x1080 screen on a 1920x1080 reference gives logs 1 and 0; a match of 0.5 blends them
    // to 0.5, a scale of about 1.41.
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vector2 Canvas::CanvasSize() const {
    if (renderMode == RenderMode::WorldSpace) return worldSize;
    const Vector2 screen = Screen::size();
    const float scale = ScaleFactor(screen);
    return {screen.x / scale, screen.y / scale};
}

Vector2 Canvas::ScreenToCanvas(Vector2 pixel) const {
    const Vector2 screen = Screen::size();
    const float scale = ScaleFactor(screen);
    // Canvas y grows upwards, so pixel row 0 maps to the canvas's top edge.
    return {pixel.x / scale, (screen.y - pixel.y) / scale};
}

Vector2 Canvas::CanvasToScreen(Vector2 point) const {
    const Vector2 screen = Screen::size();
    const float scale = ScaleFactor(screen);
    return {point.x * scale, screen.y - point.y * scale};
}

Vector3 Canvas::CanvasToWorld(Vector2 point) const {
    const Vector2 size = CanvasSize();
    return transform()->TransformPoint(
        {(point.x - size.x * 0.5f) * worldUnitsPerPixel, (point.y - size.y * 0.5f) * worldUnitsPerPixel, 0.0f});
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : FindObjectsOfType<Canvas>(false))
        if (canvas->gameObject()->activeInHierarchy()) canvases.push_back(canvas);
    // Stable, so canvases with equal order keep the order they were found in.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return canvases;
}

}  // namespace Engine
