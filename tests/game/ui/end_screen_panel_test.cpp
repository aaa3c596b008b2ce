/*
 * Checks the timing of the results screen's entrance by building a small results tree, switching
 * it on and stepping the runtime by hand. The tree is put together while inactive, activation puts
 * each element in its hidden pose, and the loop then records the moment each one leaves it. Those
 * moments are compared with fixed start times, and the final poses are checked once the loop has
 * run out.
 */
#include "game/ui/end_screen_panel.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "tests/game/game_test.h"

namespace Korvane {
namespace {

class EndScreenPanelTest : public Testing::GameTest {};

Engine::GameObject* Element(const char* name, Engine::GameObject* parent) {
    Engine::GameObject* go = Engine::GameObject::Create(name);
    if (parent) go->SetParent(parent, false);
    go->AddComponent<Engine::RectTransform>();
    return go;
}

// Steps of 10 ms of real time with the game frozen, as it is under the results, noting when each
// element first moved from where Hide left it.
TEST_F(EndScreenPanelTest, PanelsSlideInOneAfterAnotherAndTheButtonsPopInLast) {
    // With the game's clock stopped, an entrance driven by scaled time would never move, so this
    // also proves that it runs on real time.
    Engine::Time::SetTimeScale(0.0f);
    Engine::GameObject* root = Element("Results", nullptr);
    // Held inactive until both lists are filled, so that activation finds the panels and buttons
    // it has to hide.
    root->SetActive(false);
    std::vector<Engine::RectTransform*> panels;
    std::vector<Engine::Transform*> buttons;
    auto* entrance = root->AddComponent<EndScreenPanel>();
    for (const char* name : {"Score", "Distance", "Coins"}) {
        Engine::GameObject* panel = Element(name, Element("Row", root));
        panels.push_back(panel->GetComponent<Engine::RectTransform>());
        entrance->panels.emplace_back(panel);
    }
    for (const char* name : {"Replay", "Garage"}) {
        Engine::GameObject* button = Element(name, root);
        buttons.push_back(button->transform());
        entrance->buttons.emplace_back(button);
    }
    root->SetActive(true);
    ASSERT_FLOAT_EQ(root->GetComponent<Engine::RectTransform>()->anchoredPosition.y, EndScreenPanel::kHiddenY);
    for (auto* panel : panels) ASSERT_FLOAT_EQ(panel->anchoredPosition.x, -EndScreenPanel::kHiddenPanelShift);
    for (auto* button : buttons) ASSERT_FLOAT_EQ(button->localScale().x, 0.0f);

    const double shown = Engine::Time::realtimeAsDouble();
    // An empty optional means not moved yet; once set it is never overwritten, so it keeps the
    // first movement only.
    std::vector<std::optional<double>> panelMoved(panels.size()), buttonMoved(buttons.size());
    // 400 steps of 10 ms make 4 s, which leaves 0.8 s after the buttons start at 3.2 s for them to
    // reach full size.
    for (int i = 0; i < 400; ++i) {
        Engine::Runtime::Step(0.01);
        const double t = Engine::Time::realtimeAsDouble() - shown;
        for (size_t p = 0; p < panels.size(); ++p)
            if (!panelMoved[p] && panels[p]->anchoredPosition.x != -EndScreenPanel::kHiddenPanelShift) panelMoved[p] = t;
        for (size_t b = 0; b < buttons.size(); ++b)
            if (!buttonMoved[b] && buttons[b]->localScale().x > 0.0f) buttonMoved[b] = t;
    }
    // Seconds after activation, 0.3 apart. The tolerance of 0.025 allows two steps of lateness, as
    // a movement is only seen after the step that made it.
    const double starts[] = {0.8, 1.1, 1.4};
    for (size_t p = 0; p < panels.size(); ++p) {
        ASSERT_TRUE(panelMoved[p]) << p;
        EXPECT_NEAR(*panelMoved[p], starts[p], 0.025) << "panel " << p;
        EXPECT_FLOAT_EQ(panels[p]->anchoredPosition.x, 0.0f) << "panel " << p;
    }
    for (size_t b = 0; b < buttons.size(); ++b) {
        ASSERT_TRUE(buttonMoved[b]) << b;
        EXPECT_NEAR(*buttonMoved[b], 3.2, 0.025) << "button " << b;
        EXPECT_FLOAT_EQ(buttons[b]->localScale().x, 1.0f) << "button " << b;
    }
    EXPECT_FLOAT_EQ(root->GetComponent<Engine::RectTransform>()->anchoredPosition.y, 0.0f);
}

}  // namespace
}  // namespace Korvane
