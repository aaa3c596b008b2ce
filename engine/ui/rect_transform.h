// Where a UI element sits: anchors in its parent's rectangle, a pivot, an anchored position and a size,
// the way screen layouts are authored. Canvas units are reference pixels, x right and y up, with the
// canvas's bottom-left corner at (0, 0).
#pragma once

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace Engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 size() const { return {width, height}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

// Canvas point = linear * local point + translation: the element's scale and z rotation composed with
// every parent's.
struct UiMatrix {
    float a = 1, b = 0, c = 0, d = 1;  // columns (a, b) and (c, d)
    Vector2 translation{};

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + translation.x, b * p.x + d * p.y + translation.y}; }
    UiMatrix operator*(const UiMatrix& o) const;
    // False when the matrix squashes the plane flat (a scale of 0).
    bool Inverse(UiMatrix& out) const;
};

class RectTransform final : public Component {
    ENGINE_COMPONENT(RectTransform)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    // Size beyond the anchors' span: the whole size when both anchors meet.
    Vector2 sizeDelta{100.0f, 100.0f};

    // Stretches over the parent with the given insets (left, bottom, right, top).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Anchors and pivot at one point of the parent, e.g. (1, 0) for its lower-right corner.
    void AnchorAt(Vector2 point, Vector2 position, Vector2 size);

    // This element's own rectangle, relative to its pivot, before scale and rotation.
    Rect LocalRect() const;
    // From this element's local space (pivot at the origin) to canvas units.
    UiMatrix LocalToCanvas() const;
    // The axis-aligned bounds of this element on its canvas.
    Rect CanvasRect() const;
    // Whether a canvas point falls inside the element's (possibly rotated) rectangle.
    bool ContainsCanvasPoint(Vector2 point) const;

    // The rectangle children are laid out in: the parent's local rect, or the canvas's for a root.
    Rect ParentRect() const;
    RectTransform* ParentRectTransform() const;
};

}  // namespace Engine
