// The root of a UI: a screen overlay scaled from a 1920x1080 reference layout to the window, or a panel
// standing in the world (the label above the car).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace Engine {

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas final : public Component {
    ENGINE_COMPONENT(Canvas)
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Higher draws later, on top, and is hit first.
    int sortingOrder = 0;
    Vector2 referenceResolution{1920.0f, 1080.0f};
    // 0 scales with the width, 1 with the height, between them a blend in log space (as layouts expect).
    float matchWidthOrHeight = 0.5f;
    // World-space canvases: metres per canvas unit, and the canvas size in units.
    float worldUnitsPerPixel = 0.01f;
    Vector2 worldSize{400.0f, 100.0f};

    // Reference pixels per screen pixel for a screen of this size.
    float ScaleFactor(Vector2 screenPixels) const;
    // The canvas's extent in canvas units: the screen divided by the scale factor, or worldSize.
    Vector2 CanvasSize() const;
    // A screen pixel (x right, y down from the top-left, as windows report them) in canvas units.
    Vector2 ScreenToCanvas(Vector2 screenPixel) const;
    Vector2 CanvasToScreen(Vector2 canvasPoint) const;
    // World-space canvases: a canvas point in the world, the canvas's centre on its transform's origin.
    Vector3 CanvasToWorld(Vector2 canvasPoint) const;

    // Enabled canvases on active objects, lowest sorting order first, in creation order among equals.
    static std::vector<Canvas*> ActiveCanvases();
};

// The window's size in pixels; headless runs keep the size of the window they stand in for.
class Screen {
public:
    static Vector2 size() { return size_; }
    static int width() { return static_cast<int>(size_.x); }
    static int height() { return static_cast<int>(size_.y); }
    static void SetSize(int width, int height);

private:
    static inline Vector2 size_{1280.0f, 720.0f};
};

}  // namespace Engine
