// The results screen's entrance: the panel drops in, its panels slide in from the left one after another,
// then its buttons pop in. On real time, since the race under it is frozen.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Engine {
class GameObject;
}

namespace Korvane {

class EndScreenPanel final : public Engine::Behaviour {
    ENGINE_COMPONENT(EndScreenPanel)
public:
    static constexpr float kDropDelay = 0.5f;
    static constexpr float kFirstPanelDelay = 0.8f;
    static constexpr float kPanelStagger = 0.3f;
    static constexpr float kButtonsDelayBase = 1.4f;
    static constexpr float kButtonsDelayPerPanel = 0.6f;
    static constexpr float kMoveSeconds = 0.3f;
    // Where Hide parks the panel above its place, and the panels to the left of theirs.
    static constexpr float kHiddenY = 800.0f;
    static constexpr float kHiddenPanelShift = 1500.0f;
    static constexpr float kPanelSlideFrom = 800.0f;

    std::vector<Engine::Ref<Engine::GameObject>> panels;
    std::vector<Engine::Ref<Engine::GameObject>> buttons;

    void Show();
    void Hide();

    void Awake() override { Hide(); }
    void Start() override { Show(); }
};

}  // namespace Korvane
