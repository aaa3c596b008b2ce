// A row of buttons and a stack of pages: pressing the i-th button shows only the i-th page. Opens on the
// first page on its first frame.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace Korvane {

class UITabs final : public Engine::Behaviour {
    ENGINE_COMPONENT(UITabs)
public:
    // Scene-set: the buttons are searched in this object and its children, in order.
    Engine::Ref<Engine::Transform> buttonsContainer;
    // Scene-set: its direct children are the pages.
    Engine::Ref<Engine::Transform> tabsContainer;

    int CurrentTab() const { return currentTab_; }
    void SwitchToTab(int tabIndex);

    void Start() override;

private:
    int currentTab_ = 0;
};

}  // namespace Korvane
