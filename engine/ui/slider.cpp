/*
 * Keeps a value inside a range and shows it by moving anchors. Pointer presses and drags go
 * through SetFromPointer to SetValue, which cleans the value, updates the fill and handle and then
 * raises the event; SetValueWithoutNotify cleans and updates without the event.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

float Slider::Clean(float v) const {
    // std::clamp needs lo <= hi, so the ends are sorted and a reversed range works.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clean(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    const float clean = Clean(v);
    // Compared after cleaning, so a drag within one whole step raises nothing.
    if (clean == value_) return;
    value_ = clean;
    UpdateVisuals();
    onValueChanged.Raise(value_);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin = {0, fill->anchorMin.y};
        fill->anchorMax = {t, fill->anchorMax.y};
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin = {t, handle->anchorMin.y};
        handle->anchorMax = {t, handle->anchorMax.y};
    }
}

void Slider::SetFromPointer(const PointerEventData& data) {
    if (!interactable || !CanvasGroup::InteractableOf(*gameObject())) return;
    const RectTransform* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt) return;
    UiMatrix inverse;
    if (!rt->LocalToCanvas().Inverse(inverse)) return;
    const Rect local = rt->LocalRect();
    if (local.width <= 0) return;
    // local.x is the left edge measured from the pivot: with x -50, width 100 and the pointer at
    // 25, t is 0.75.
    const float t = std::clamp((inverse.Apply(data.canvasPosition).x - local.x) / local.width, 0.0f, 1.0f);
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPointerDown(PointerEventData& data) { SetFromPointer(data); }
void Slider::OnDrag(PointerEventData& data) { SetFromPointer(data); }

}  // namespace Engine
