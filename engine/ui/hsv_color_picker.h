// A colour picker: a saturation/value square for the current hue beside a hue strip. It holds the colour
// as hue, saturation and value, so moving along the hue strip keeps a grey's hue; reading and setting red,
// green and blue convert through them.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/ui/pointer_events.h"

namespace Engine {

class RawImage;
class RectTransform;
class Texture;

struct Hsv {
    float h = 0.0f;  // 0..1, round the colour wheel
    float s = 0.0f;
    float v = 0.0f;
};

Hsv RgbToHsv(Color rgb);
// Alpha 1.
Color HsvToRgb(Hsv hsv);

class HsvColorPicker final : public Behaviour {
    ENGINE_COMPONENT(HsvColorPicker)
public:
    HsvColorPicker() = default;
    HsvColorPicker(const HsvColorPicker& other) = default;

    // Raised with the new colour whenever the player or a setter changes it.
    Event<Color> onValueChanged;

    // Scene-set: the square and the strip with their handles.
    Ref<RawImage> saturationValueImage;
    Ref<RawImage> hueImage;
    Ref<RectTransform> saturationValueHandle;
    Ref<RectTransform> hueHandle;

    Color CurrentColor() const { return HsvToRgb(hsv_); }
    float R() const { return CurrentColor().r; }
    float G() const { return CurrentColor().g; }
    float B() const { return CurrentColor().b; }
    void SetR(float value);
    void SetG(float value);
    void SetB(float value);
    void SetColor(Color value);
    const Hsv& Value() const { return hsv_; }
    void SetHsv(Hsv value);

    // From the square and the strip: positions in their rectangles, 0..1.
    void PickSaturationValue(float s, float v);
    void PickHue(float h);

    void Awake() override;

    // Builds the square, the strip and their handles under `root` (a UI element), wired to a picker on it,
    // inside `padding` (left, bottom, right, top) of the root's rectangle.
    static HsvColorPicker* Create(GameObject* root, Vector4 padding = {});

private:
    void Changed(Hsv value);
    void Redraw();

    Hsv hsv_{0.0f, 1.0f, 1.0f};
    std::shared_ptr<Texture> squareTexture_;
    float drawnHue_ = -1.0f;
};

// Forwards presses and drags on a picker's square or strip, as positions inside the element.
class HsvPickerArea final : public Behaviour, public IPointerDownHandler, public IDragHandler {
    ENGINE_COMPONENT(HsvPickerArea)
public:
    HsvPickerArea() = default;
    HsvPickerArea(const HsvPickerArea& other) = default;

    enum class Part { SaturationValue, Hue };
    Part part = Part::SaturationValue;
    Ref<HsvColorPicker> picker;

    void OnPointerDown(PointerEventData& data) override { Pick(data); }
    void OnDrag(PointerEventData& data) override { Pick(data); }

private:
    void Pick(const PointerEventData& data);
};

}  // namespace Engine
