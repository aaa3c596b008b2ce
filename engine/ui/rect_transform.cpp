/*
 * Resolves anchors, pivot, offsets, rotation and scale into a rectangle and a matrix in canvas
 * units. LocalRect gives the size around the pivot, and LocalToCanvas says where that pivot lands;
 * both recurse through the parents and stop at the object with the Canvas. Nothing is cached, so a
 * change to a parent shows in the next call, at the cost of repeating the walk. CanvasRect and the
 * touch test build on these two.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"

namespace Engine {

// The product applies the right-hand matrix first, so a parent goes on the left and its child on
// the right.
UiMatrix UiMatrix::operator*(const UiMatrix& o) const {
    UiMatrix m;
    m.a = a * o.a + c * o.b;
    m.b = b * o.a + d * o.b;
    m.c = a * o.c + c * o.d;
    m.d = b * o.c + d * o.d;
    m.translation = Apply(o.translation);
    return m;
}

bool UiMatrix::Inverse(UiMatrix& out) const {
    const float det = a * d - b * c;
    // A zero scale on either axis collapses the area and leaves no inverse; out is then untouched.
    if (std::abs(det) < 1e-12f) return false;
    out.a = d / det;
    out.b = -b / det;
    out.c = -c / det;
    out.d = a / det;
    // Uses the four inverse terms just written, so it must come after them. The output has to be a
    // different matrix, since this one is still being read.
    out.translation = {-(out.a * translation.x + out.c * translation.y), -(out.b * translation.x + out.d * translation.y)};
    return true;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // Insets become a size change and a shift of the centre. Left 10 and right 30 in a parent 200
    // wide give -40 and -10: a width of 160 centred at 90, running from 10 to 170.
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

void RectTransform::AnchorAt(Vector2 point, Vector2 position, Vector2 size) {
    // The same point serves as anchor and pivot, so {1, 1} with a zero position puts the element's
    // top-right corner on its parent's.
    anchorMin = anchorMax = pivot = point;
    anchoredPosition = position;
    sizeDelta = size;
}

RectTransform* RectTransform::ParentRectTransform() const {
    // A canvas is the root of its layout: what lies above it does not place its elements.
    if (gameObject()->GetComponent<Canvas>()) return nullptr;
    const GameObject* parent = gameObject()->parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentRect() const {
    if (const RectTransform* parent = ParentRectTransform()) return parent->LocalRect();
    // A direct parent without a RectTransform is passed over and the element is laid out against
    // the whole canvas.
    if (const Canvas* canvas = gameObject()->GetComponentInParent<Canvas>()) {
        const Vector2 size = canvas->CanvasSize();
        return {0, 0, size.x, size.y};
    }
    return {0, 0, 0, 0};
}

Rect RectTransform::LocalRect() const {
    // A canvas's own rectangle is the canvas.
    if (const Canvas* canvas = gameObject()->GetComponent<Canvas>()) {
        const Vector2 size = canvas->CanvasSize();
        return {0, 0, size.x, size.y};
    }
    const Rect parent = ParentRect();
    const Vector2 span{(anchorMax.x - anchorMin.x) * parent.width, (anchorMax.y - anchorMin.y) * parent.height};
    // With both anchors at one point the span is 0 and sizeDelta is the size itself. The
    // rectangle's origin is the pivot: a width of 160 with pivot 0.5 starts at -80.
    const Vector2 size{span.x + sizeDelta.x, span.y + sizeDelta.y};
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

UiMatrix RectTransform::LocalToCanvas() const {
    if (gameObject()->GetComponent<Canvas>()) return {};
    const Rect parent = ParentRect();
    const Vector2 anchorLo{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
    const Vector2 anchorHi{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
    // The pivot's fraction of the anchor box, moved by anchoredPosition, in the parent's local
    // coordinates. Rotation and scale turn about this point.
    const Vector2 pivotInParent{anchorLo.x + (anchorHi.x - anchorLo.x) * pivot.x + anchoredPosition.x,
                                anchorLo.y + (anchorHi.y - anchorLo.y) * pivot.y + anchoredPosition.y};

    const Transform* t = transform();
    const Vector3 scale = t->localScale();
    // UI turns about z only: the angle is where the rotation takes the x axis in the xy plane.
    const Vector3 xAxis = t->localRotation() * Vector3::right();
    const float radians = std::atan2(xAxis.y, xAxis.x);
    const float cs = std::cos(radians), sn = std::sin(radians);
    UiMatrix local;
    // Scale is applied before rotation: a and b are the image of the x axis, c and d that of the y
    // axis.
    local.a = cs * scale.x;
    local.b = sn * scale.x;
    local.c = -sn * scale.y;
    local.d = cs * scale.y;
    local.translation = pivotInParent;

    if (const RectTransform* parentRect = ParentRectTransform()) return parentRect->LocalToCanvas() * local;
    return local;
}

Rect RectTransform::CanvasRect() const {
    const Rect r = LocalRect();
    const UiMatrix m = LocalToCanvas();
    // All four corners are needed because rotation can make any of them the extreme. The result is
    // the upright box around the element, so a 100 unit square turned by 45 degrees gives about
    // 141 each way.
    const Vector2 corners[] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.width, r.y}), m.Apply({r.x, r.y + r.height}),
                               m.Apply({r.x + r.width, r.y + r.height})};
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& p : corners) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ContainsCanvasPoint(Vector2 point) const {
    UiMatrix inverse;
    if (!LocalToCanvas().Inverse(inverse)) return false;
    // Tested in local space, so a rotated element is hit within its real shape and not within the
    // larger box from CanvasRect.
    return LocalRect().Contains(inverse.Apply(point));
}

}  // namespace Engine
