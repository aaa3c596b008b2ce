/*
 * Builds the results screen laid over the finished race: a dimmed backdrop, the title and mode,
 * three rows for score, distance and coins, and a line of buttons. The value labels and one of the
 * buttons are handed to the GameOverController, while the panels and all buttons go to the
 * EndScreenPanel as well. Both components sit on a results object that is kept switched off until
 * everything is connected, so its activation has to remain the last step.
 */
#include "game/scenes/end_scene.h"

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/core/log.h"
#include "engine/storage/data_folder.h"
#include "game/replay/replay_store.h"
#include "game/replay/replay_viewer.h"
#include "game/shared/game_types.h"
#include "game/shared/static_data.h"
#include "game/ui/end_screen_panel.h"
#include "game/flow/game_over_controller.h"
#include "game/ui/ui_theme.h"

namespace Korvane {
namespace {

// The race just run is the newest kept race: the recorder keeps it at the game over.
void WatchLatestRace() {
    for (const StoredReplay& kept : ReplayStore::List(Engine::PersistentDataPath())) {
        // Entries marked as best are passed over, since the best race need not be the one just
        // run. Taking the first remaining entry relies on the list starting with the newest.
        if (kept.best) continue;
        std::string error;
        if (!ReplayViewer::Watch(kept.path, error)) Engine::Log::Error("The replay cannot be watched: " + error);
        // Stops after the first candidate even if it failed to open, so an older race is never
        // played in place of the latest.
        return;
    }
    Engine::Log::Error("The replay cannot be watched: no race is kept");
}

using Engine::Vector2;
using UiTheme::ButtonStyle;

// The rows share these sizes, and the title and mode lines use the same left edge, so changing
// kPanelLeft moves them all together.
constexpr float kPanelWidth = 760.0f, kPanelHeight = 170.0f, kPanelLeft = 120.0f;

// The result is used without a check, so pass only objects that have a RectTransform.
Engine::RectTransform* Rect(Engine::GameObject* go) { return go->GetComponent<Engine::RectTransform>(); }

std::string ModeTitle(GameMode mode) {
    switch (mode) {
        case GameMode::FreeRoaming: return "Free roaming";
        case GameMode::NormalDrive: return "Normal drive";
        case GameMode::TimeAttack: return "Time attack";
    }
    // A mode without a case above gives an empty title, which leaves the line under the heading
    // blank.
    return "";
}

// A row card of the results: a caption over a large value.
Engine::Text* AddStatPanel(Engine::Scene& scene, Engine::GameObject* panel, const std::string& caption, Engine::Color valueColor) {
    UiTheme::AddPanel(panel);
    UiTheme::AddLabel(UiTheme::UiObject(scene, "Caption", panel, {0, 1}, {36, -18}, {500, 40}, {0, 1}), caption, UiTheme::kCaptionSize, true,
                      UiTheme::kSecondary, Engine::TextAnchor::MiddleLeft);
    // The value keeps 36 units free on both sides, 760 - 72 = 688 wide. It starts empty and is
    // returned so that the caller can hand it to the controller.
    return UiTheme::AddLabel(UiTheme::UiObject(scene, "Value", panel, {0, 0}, {36, 22}, {kPanelWidth - 72, 90}, {0, 0}), "", UiTheme::kScoreSize,
                             true, valueColor, Engine::TextAnchor::MiddleLeft);
}

// A panel slides from the left into its row, whose place on the screen is its home.
Engine::GameObject* PanelInRow(Engine::Scene& scene, Engine::GameObject* results, const std::string& name, int row) {
    // Rows go down by the panel height plus a gap of 24: row 0 is at -240, row 1 at -434 and row 2
    // at -628.
    const float y = -240.0f - static_cast<float>(row) * (kPanelHeight + 24.0f);
    // The slot holds the position and the panel merely fills it, so the panel can be moved during
    // the entrance and its resting place stays that of the slot.
    Engine::GameObject* slot = UiTheme::UiObject(scene, name + "Row", results, {0, 1}, {kPanelLeft, y}, {kPanelWidth, kPanelHeight}, {0, 1});
    Engine::GameObject* panel = UiTheme::UiObject(scene, name, slot);
    Rect(panel)->Stretch();
    return panel;
}

}  // namespace

void BuildEndScene(Engine::Scene& scene) {
    // Set only when empty, so a handler installed earlier is kept and building the screen again
    // does not replace it.
    if (!GameOverController::watchReplay) GameOverController::watchReplay = WatchLatestRace;
    Engine::GameObject* canvas = UiTheme::MakeCanvas(scene, "EndCanvas", 50)->gameObject();
    // The race stays visible, frozen and dimmed, behind the results.
    Engine::GameObject* dim = UiTheme::UiObject(scene, "Dim", canvas);
    Rect(dim)->Stretch();
    dim->AddComponent<Engine::Image>()->color = Engine::Color{0, 0, 0, 0.35f};
    Engine::GameObject* shade = UiTheme::UiObject(scene, "Shade", canvas);
    Rect(shade)->Stretch(0, 0, 0, 640);
    auto* shadeImage = shade->AddComponent<Engine::Image>();
    shadeImage->sprite = UiTheme::Gradient();
    shadeImage->color = Engine::Color{0, 0, 0, 0.55f};
    // The shade is decoration and must not take pointer input meant for what is around it.
    shadeImage->raycastTarget = false;

    // Built switched off so the entrance sees its panels and buttons when it wakes.
    Engine::GameObject* results = UiTheme::UiObject(scene, "Results", canvas);
    results->SetActive(false);
    Rect(results)->Stretch();

    UiTheme::AddLabel(UiTheme::UiObject(scene, "Title", results, {0, 1}, {kPanelLeft, -70}, {1200, 90}, {0, 1}), "Race over", UiTheme::kTitleSize,
                      true, UiTheme::kText, Engine::TextAnchor::MiddleLeft);
    UiTheme::AddLabel(UiTheme::UiObject(scene, "Mode", results, {0, 1}, {kPanelLeft, -160}, {1200, 40}, {0, 1}),
                      ModeTitle(StaticData::CurrentGameMode()), UiTheme::kBodySize, false, UiTheme::kAccent,
                      Engine::TextAnchor::MiddleLeft);

    // Added while the object is off, so the labels, panels and buttons assigned below are in place
    // before either component wakes.
    auto* controller = results->AddComponent<GameOverController>();
    auto* entrance = results->AddComponent<EndScreenPanel>();

    Engine::GameObject* scorePanel = PanelInRow(scene, results, "ScorePanel", 0);
    controller->scoreText = AddStatPanel(scene, scorePanel, "SCORE", UiTheme::kText);
    // Anchored to the right edge of the score panel with the same 36 unit margin that the caption
    // has on the left.
    Engine::GameObject* best = UiTheme::UiObject(scene, "Best", scorePanel, {1, 0.5f}, {-36, -8}, {260, 110}, {1, 0.5f});
    UiTheme::AddIcon(UiTheme::UiObject(scene, "Trophy", best, {0, 0.5f}, {0, 0}, {56, 56}, {0, 0.5f}), Icon::Trophy, UiTheme::kCoin);
    UiTheme::AddLabel(UiTheme::UiObject(scene, "Caption", best, {1, 1}, {0, 0}, {190, 36}, {1, 1}), "BEST", UiTheme::kCaptionSize, true,
                      UiTheme::kSecondary, Engine::TextAnchor::MiddleRight);
    controller->recordText = UiTheme::AddLabel(UiTheme::UiObject(scene, "Record", best, {1, 0}, {0, 0}, {190, 64}, {1, 0}), "", UiTheme::kLabelSize,
                                               true, UiTheme::kText, Engine::TextAnchor::MiddleRight);

    Engine::GameObject* distancePanel = PanelInRow(scene, results, "DistancePanel", 1);
    controller->distanceText = AddStatPanel(scene, distancePanel, "DISTANCE", UiTheme::kText);
    Engine::GameObject* coinsPanel = PanelInRow(scene, results, "CoinsPanel", 2);
    controller->fundsText = AddStatPanel(scene, coinsPanel, "COINS EARNED", UiTheme::kCoin);
    entrance->panels = {scorePanel, distancePanel, coinsPanel};

    // Describes one button of the bottom line. A null action means that no click handler is
    // attached here, and a null field that the controller needs no reference to the button.
    struct ResultButton {
        const char* name;
        const char* label;
        ButtonStyle style;
        Icon icon;
        // The rewarded video's button is wired by the advertising controller.
        void (GameOverController::*action)();
        Engine::Ref<Engine::Button>* field;
    };
    const std::vector<ResultButton> row{
        {"Replay", "Replay", ButtonStyle::Secondary, Icon::Replay, &GameOverController::Replay, nullptr},
        {"Garage", "Garage", ButtonStyle::Primary, Icon::ArrowLeft, &GameOverController::BackToGarage, nullptr},
        {"DoubleCoins", "Double coins", ButtonStyle::Coin, Icon::Video, nullptr, &controller->rewardedAdButton},
        {"WatchReplay", "Watch replay", ButtonStyle::Secondary, Icon::Play, &GameOverController::WatchReplay, nullptr}};
    const Vector2 size{380, 110};
    const float gap = 36.0f;
    // Four buttons of 380 with three gaps of 36 make 1628.
    const float width = static_cast<float>(row.size()) * size.x + static_cast<float>(row.size() - 1) * gap;
    for (size_t i = 0; i < row.size(); ++i) {
        const ResultButton& entry = row[i];
        // Centres the line on the canvas: half the width to the left, then half a button in, since
        // x is measured to the button's middle. The four land at -624, -208, 208 and 624, so
        // adding a button shifts the others by itself.
        const float x = -width / 2 + size.x / 2 + static_cast<float>(i) * (size.x + gap);
        Engine::Button* button = UiTheme::MakeButton(scene, results, entry.name, entry.label, entry.style, {0.5f, 0}, {x, 110}, size, entry.icon);
        entrance->buttons.emplace_back(button->gameObject());
        // Stored before the check for an action, because the button without one is the very button
        // the controller has to know.
        if (entry.field) *entry.field = button;
        if (!entry.action) continue;
        // The handler keeps a reference that can turn null, not a bare pointer, so a click after
        // the controller is destroyed does nothing. The action is copied because the table is
        // local to this function.
        button->onClick.Subscribe([target = Engine::Ref<GameOverController>(controller), action = entry.action] {
            if (GameOverController* c = target.Get()) (c->*action)();
        });
    }
    results->SetActive(true);
}

}  // namespace Korvane
