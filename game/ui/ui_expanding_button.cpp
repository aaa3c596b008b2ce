/*
 * Steps a settings button through its values and ties the shown index to the user setting named by
 * changeProperty. Start turns the stored setting into an index; a click advances the index,
 * updates the label and writes the setting back. InitProperty and ChangeProperty must list the
 * same names with inverse mappings. A name in neither list still cycles the labels but stores
 * nothing.
 */
#include "game/ui/ui_expanding_button.h"

#include <algorithm>

#include "engine/render/render_quality.h"
#include "engine/ui/graphic.h"
#include "game/profile/user_data.h"

namespace Korvane {
namespace {

// A stored rate that is not among the choices falls back to index 0, the first choice.
int FrameRateIndex(int rate) {
    const auto at = std::find(kFrameRateChoices.begin(), kFrameRateChoices.end(), rate);
    return at == kFrameRateChoices.end() ? 0 : static_cast<int>(at - kFrameRateChoices.begin());
}

// "AUTO" follows the six levels in the list.
int QualityIndex(int quality) { return quality == UserData::kAutoQuality ? Engine::RenderQuality::kLevels : quality; }

}  // namespace

// Any index out of range becomes 0, which is what makes clicks wrap: with three values, a click at
// 2 asks for 3 and lands on 0. With no values the index stays 0 and the label is left alone.
void UIExpandingButton::SetCurrentValueIndex(int value) {
    currentValueIndex = value >= 0 && value < static_cast<int>(Values.size()) ? value : 0;
    if (auto* text = valueText.Get(); text && !Values.empty()) text->text = Values[static_cast<size_t>(currentValueIndex)];
}

void UIExpandingButton::Start() {
    if (!changeProperty.empty()) InitProperty();
}

void UIExpandingButton::InitProperty() {
    const std::string& p = changeProperty;
    if (p == "MusicOn") SetCurrentValueIndex(UserData::MusicOn() ? 1 : 0);
    else if (p == "SoundsOn") SetCurrentValueIndex(UserData::SoundsOn() ? 1 : 0);
    else if (p == "GfxQuality") SetCurrentValueIndex(QualityIndex(UserData::GfxQuality()));
    else if (p == "Steering") SetCurrentValueIndex(static_cast<int>(UserData::Steering()));
    else if (p == "PostProcessing") SetCurrentValueIndex(UserData::PostProcessingOn() ? 1 : 0);
    else if (p == "AutoChangeGears") SetCurrentValueIndex(UserData::AutoChangeGears() ? 1 : 0);
    else if (p == "FrameRate") SetCurrentValueIndex(FrameRateIndex(UserData::FrameRate()));
}

// The index must move first, because ChangeProperty stores whatever currentValueIndex then holds.
void UIExpandingButton::OnClickHandler() {
    SetCurrentValueIndex(currentValueIndex + 1);
    if (!changeProperty.empty()) ChangeProperty();
}

void UIExpandingButton::ChangeProperty() {
    const std::string& p = changeProperty;
    const int i = currentValueIndex;
    if (p == "MusicOn") UserData::SetMusicOn(i != 0);
    else if (p == "SoundsOn") UserData::SetSoundsOn(i != 0);
    else if (p == "GfxQuality") UserData::SetGfxQuality(i < Engine::RenderQuality::kLevels ? i : UserData::kAutoQuality);
    else if (p == "Steering") UserData::SetSteering(static_cast<SteeringType>(i));
    else if (p == "PostProcessing") UserData::SetPostProcessingOn(i != 0);
    else if (p == "AutoChangeGears") UserData::SetAutoChangeGears(i != 0);
    else if (p == "FrameRate") UserData::SetFrameRate(kFrameRateChoices[static_cast<size_t>(i) % kFrameRateChoices.size()]);
}

}  // namespace Korvane
