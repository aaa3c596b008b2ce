// Lists laid out by the UI itself: children placed one after another along a row or a column (shop
// items, settings rows, prize-wheel slices), and a scroll view that drags a long list through a window.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "engine/ui/pointer_events.h"

namespace Engine {

class RectTransform;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup final : public Behaviour {
    ENGINE_COMPONENT(LayoutGroup)
public:
    enum class Axis { Horizontal, Vertical };
    Axis axis = Axis::Vertical;
    Padding padding;
    float spacing = 0.0f;
    // Across the axis: children stretch to the group's width (vertical) or height (horizontal).
    bool stretchAcross = true;
    // Along the axis the group grows or shrinks to hold its children (a scroll view's content).
    bool fitContent = false;

    // Places the active children now; it also runs every LateUpdate.
    void Rebuild();
    void LateUpdate() override { Rebuild(); }
};

class ScrollRect final : public Behaviour, public IDragHandler {
    ENGINE_COMPONENT(ScrollRect)
public:
    Ref<RectTransform> content;
    bool horizontal = false;
    bool vertical = true;

    // 0 at the start of the list (left or top), 1 at its end.
    float NormalizedPosition() const;
    void SetNormalizedPosition(float t);

    void OnDrag(PointerEventData& data) override;

private:
    // How far the content may move along each axis so that it never leaves a gap.
    Vector2 Range() const;
    void Clamp();
};

}  // namespace Engine
