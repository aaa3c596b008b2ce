// One statistic bar of the garage: a fill that eases to the car's figure, the figure as a number, and a
// slider marking how far the fully upgraded car reaches.
#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace Engine {
class Image;
class Slider;
class Text;
}  // namespace Engine

namespace Korvane {

class UIStat final : public Engine::Behaviour {
    ENGINE_COMPONENT(UIStat)
public:
    UIStat() = default;
    UIStat(const UIStat& other) = default;

    Engine::Ref<Engine::Image> fillValueImage;
    Engine::Ref<Engine::Slider> maxSlider;
    Engine::Ref<Engine::Text> fillValueText;
    float maxValue = 100.0f;

    float FillValue() const { return fillValue; }
    // Clamped to [0, maxValue]; the label shows the whole number.
    void SetFillValue(float value);
    // Where the marker stands: `value` as a share of maxValue.
    void SetMaxValue(float value);
    void SetMaxValueColor(Engine::Color color);

    // Halves the gap between the fill and its target every frame.
    void LateUpdate() override;

private:
    float fillValue = 0.0f;
};

}  // namespace Korvane
