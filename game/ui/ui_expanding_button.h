// A settings button that steps through its value texts on every click and writes the chosen index into
// the player profile, which stores and applies it at once.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace Engine {
class Text;
}

namespace Korvane {

class UIExpandingButton final : public Engine::Behaviour {
    ENGINE_COMPONENT(UIExpandingButton)
public:
    UIExpandingButton() = default;
    UIExpandingButton(const UIExpandingButton& other) = default;

    Engine::Ref<Engine::Text> valueText;
    std::vector<std::string> Values;
    // "MusicOn", "SoundsOn", "GfxQuality", "Steering", "PostProcessing", "AutoChangeGears", "FrameRate"
    // (its texts in kFrameRateChoices' order), or empty.
    std::string changeProperty;

    int CurrentValueIndex() const { return currentValueIndex; }
    // Out of range becomes 0.
    void SetCurrentValueIndex(int value);

    void InitProperty();
    void OnClickHandler();
    void ChangeProperty();

    void Start() override;

private:
    int currentValueIndex = 0;
};

}  // namespace Korvane
