/*
 * Keeps a clamped figure whose label changes at once, while LateUpdate eases the image towards the
 * figure's share of maxValue over later frames.
 */
#include "game/ui/ui_stat.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"

namespace Korvane {

void UIStat::SetFillValue(float value) {
    // The inner max keeps clamp's bounds in order when maxValue is negative.
    fillValue = std::clamp(value, 0.0f, std::max(maxValue, 0.0f));
    if (auto* text = fillValueText.Get()) text->text = Engine::Format(fillValue, "0");
}

void UIStat::SetMaxValue(float value) {
    if (auto* slider = maxSlider.Get(); slider && maxValue > 0.0f) slider->SetValueWithoutNotify(value / maxValue);
}

void UIStat::SetMaxValueColor(Engine::Color color) {
    Engine::Slider* slider = maxSlider.Get();
    if (!slider || !slider->handleRect) return;
    if (auto* image = slider->handleRect->gameObject()->GetComponent<Engine::Image>()) image->color = color;
}

void UIStat::LateUpdate() {
    Engine::Image* image = fillValueImage.Get();
    if (!image || maxValue <= 0.0f) return;
    const float target = fillValue / maxValue;
    // With a target of 0.8, a fill at 0 reads 0.4, 0.6, then 0.7 on successive frames.
    if (image->fillAmount != target) image->fillAmount += (target - image->fillAmount) * 0.5f;
}

}  // namespace Korvane
