/*
 * Places a group's children in a row or column by rewriting their anchors, pivot and position, and
 * scrolls a content rectangle inside a view. The two work together when the content carries a
 * LayoutGroup with fitContent: the group sets the content's size, and ScrollRect derives from it
 * how far the content may move. Dragging and SetNormalizedPosition both finish in Clamp, which
 * keeps the content within that range.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

void LayoutGroup::Rebuild() {
    RectTransform* self = gameObject()->GetComponent<RectTransform>();
    if (!self) return;
    const bool vertical = axis == Axis::Vertical;
    float along = vertical ? padding.top : padding.left;
    int placed = 0;
    for (const auto& child : gameObject()->children()) {
        if (!child->activeSelf()) continue;
        RectTransform* rt = child->GetComponent<RectTransform>();
        if (!rt) continue;
        // Spacing goes between placed children only; skipped ones add none. With top padding 5,
        // spacing 10 and children 30 high, they start at 5, 45 and 85.
        if (placed++ > 0) along += spacing;
        const Vector2 size = rt->sizeDelta;
        if (vertical) {
            // Hung from the top-left corner, going down.
            rt->anchorMin = {0.0f, 1.0f};
            rt->anchorMax = {stretchAcross ? 1.0f : 0.0f, 1.0f};
            rt->pivot = {0.0f, 1.0f};
            rt->anchoredPosition = {padding.left, -along};
            // Across the axis the anchors span the parent, so a negative sizeDelta is an inset:
            // paddings of 10 and 20 in a group 300 wide give -30, a child 270 wide.
            if (stretchAcross) rt->sizeDelta = {-(padding.left + padding.right), size.y};
            along += size.y;
        } else {
            rt->anchorMin = {0.0f, stretchAcross ? 0.0f : 1.0f};
            rt->anchorMax = {0.0f, 1.0f};
            rt->pivot = {0.0f, 1.0f};
            rt->anchoredPosition = {along, -padding.top};
            if (stretchAcross) rt->sizeDelta = {size.x, -(padding.top + padding.bottom)};
            along += size.x;
        }
    }
    if (!fitContent) return;
    along += vertical ? padding.bottom : padding.right;
    // The span between the anchors already adds to the size, so it is taken off: 500 units of
    // children in a group stretched over a 400 high parent need a sizeDelta of 100.
    if (vertical)
        self->sizeDelta.y = along - (self->anchorMax.y - self->anchorMin.y) * self->ParentRect().height;
    else
        self->sizeDelta.x = along - (self->anchorMax.x - self->anchorMin.x) * self->ParentRect().width;
}

Vector2 ScrollRect::Range() const {
    const RectTransform* view = gameObject()->GetComponent<RectTransform>();
    const RectTransform* list = content.Get();
    if (!view || !list) return {};
    const Rect v = view->LocalRect(), c = list->LocalRect();
    // Content 900 high in a view of 600 may move 300; content smaller than the view may not move
    // at all.
    return {std::max(0.0f, c.width - v.width), std::max(0.0f, c.height - v.height)};
}

// The content hangs from the view's top-left: x runs from 0 to -range, y from 0 to +range.
void ScrollRect::Clamp() {
    RectTransform* list = content.Get();
    if (!list) return;
    const Vector2 range = Range();
    // An axis that does not scroll is pinned to 0, even if something else moved the content.
    list->anchoredPosition.x = horizontal ? std::clamp(list->anchoredPosition.x, -range.x, 0.0f) : 0.0f;
    list->anchoredPosition.y = vertical ? std::clamp(list->anchoredPosition.y, 0.0f, range.y) : 0.0f;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* list = content.Get();
    if (!list) return;
    if (horizontal) list->anchoredPosition.x += data.canvasDelta.x;
    if (vertical) list->anchoredPosition.y += data.canvasDelta.y;
    Clamp();
}

float ScrollRect::NormalizedPosition() const {
    const RectTransform* list = content.Get();
    const Vector2 range = Range();
    if (!list) return 0.0f;
    // With both axes enabled the vertical one is reported, while SetNormalizedPosition moves both.
    // The horizontal offset runs negative, hence the sign change below.
    if (vertical) return range.y > 0 ? list->anchoredPosition.y / range.y : 0.0f;
    return range.x > 0 ? -list->anchoredPosition.x / range.x : 0.0f;
}

void ScrollRect::SetNormalizedPosition(float t) {
    RectTransform* list = content.Get();
    if (!list) return;
    const Vector2 range = Range();
    t = std::clamp(t, 0.0f, 1.0f);
    if (vertical) list->anchoredPosition.y = t * range.y;
    if (horizontal) list->anchoredPosition.x = -t * range.x;
    Clamp();
}

}  // namespace Engine
