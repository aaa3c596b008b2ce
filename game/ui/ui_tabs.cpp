/*
 * Wires each button under one container to the page of the same index under another, then raises
 * the first button's click so the opening page takes the same path as a press.
 */
#include "game/ui/ui_tabs.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"

namespace Korvane {

void UITabs::Start() {
    if (!buttonsContainer || !tabsContainer) {
        Engine::Log::Error("UITabs (" + gameObject()->name() + "): Please assign all public fields!");
        SetEnabled(false);
        return;
    }
    const auto buttons = buttonsContainer->gameObject()->GetComponentsInChildren<Engine::Button>();
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->onClick.Subscribe([self = Engine::Ref<UITabs>(this), index = static_cast<int>(i)] {
            // The click does nothing once the Ref no longer yields the component.
            if (auto* tabs = self.Get()) tabs->SwitchToTab(index);
        });
    }
    if (!buttons.empty()) buttons.front()->onClick.Raise();
}

void UITabs::SwitchToTab(int tabIndex) {
    currentTab_ = tabIndex;
    Engine::Transform* pages = tabsContainer.Get();
    if (!pages) return;
    // An index with no page hides them all.
    for (int i = 0; i < pages->childCount(); ++i) pages->GetChild(i)->gameObject()->SetActive(i == tabIndex);
}

}  // namespace Korvane
