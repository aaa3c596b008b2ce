// A value picked by dragging along a bar (volume, colour channels). The fill stretches from the left to
// the value and the handle stands at it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_events.h"

namespace Engine {

class RectTransform;

class Slider final : public Behaviour, public IPointerDownHandler, public IDragHandler {
    ENGINE_COMPONENT(Slider)
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    bool interactable = true;
    // Placed by the value: the fill's right anchor and the handle's anchors follow it.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    float value() const { return value_; }
    // Clamped (and rounded for whole numbers); raises onValueChanged when it changes.
    void SetValue(float v);
    // Without the event, for code that mirrors a stored setting.
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

private:
    float Clean(float v) const;
    void SetFromPointer(const PointerEventData& data);
    void UpdateVisuals();
    float value_ = 0.0f;
};

}  // namespace Engine
