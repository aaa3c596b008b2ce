/*
 * Builds the scrolling panel of stored replays and hides the rows that lie outside its window.
 * BuildReplayList makes a root, a viewport and a content column, asks ReplayStore::List for the
 * replays and has BuildRow add a row for each in the order given. The ReplayListWindow on the root
 * then compares the rows with the viewport at each LateUpdate. A row's Watch button passes its
 * file path to ReplayViewer::Watch. The store is read once per build, so a replay kept later
 * appears only when the panel is built again.
 */
#include "game/replay/replay_list.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "game/replay/replay_store.h"
#include "game/replay/replay_viewer.h"
#include "game/ui/ui_theme.h"

namespace Korvane {

// The UI draws no clipping: rows scrolled out of the window are hidden and take no touches.
class ReplayListWindow final : public Engine::Behaviour {
    ENGINE_COMPONENT(ReplayListWindow)
public:
    Engine::Ref<Engine::RectTransform> viewport;
    Engine::Ref<Engine::RectTransform> content;

    void LateUpdate() override {
        if (!viewport || !content) return;
        const Engine::Rect window = viewport->CanvasRect();
        Engine::Transform* rows = content->transform();
        for (int i = 0; i < rows->childCount(); ++i) {
            auto* group = rows->GetChild(i)->GetComponent<Engine::CanvasGroup>();
            auto* rt = rows->GetChild(i)->GetComponent<Engine::RectTransform>();
            // Children without a CanvasGroup are left alone, such as the "Empty" line, which is
            // given none.
            if (!group || !rt) continue;
            const Engine::Rect r = rt->CanvasRect();
            // A row shows only when it is wholly inside, with one unit of slack for rounding. In a
            // window from 0 to 600, a row from 489 to 601 shows and one from 520 to 632 does not.
            const bool inside = r.y >= window.y - 1 && r.y + r.height <= window.y + window.height + 1;
            group->alpha = inside ? 1.0f : 0.0f;
            // Follows the alpha, so that a row nobody can see does not catch a tap on its Watch
            // button.
            group->blocksRaycasts = inside;
        }
    }
};

namespace {

constexpr float kRowHeight = 112, kSpacing = 12;

// "NormalDrive" reads "Normal drive".
std::string Spoken(std::string_view name) {
    std::string out;
    for (char c : name) {
        // The first capital is kept, since out is still empty then. The cast matters because the
        // cctype functions are undefined for negative char values.
        if (std::isupper(static_cast<unsigned char>(c)) && !out.empty()) {
            out += ' ';
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else {
            out += c;
        }
    }
    return out;
}

// "race-20261224-111009-323.kvreplay" reads "24.12.2026 11:10".
std::string WhenOf(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    // "race-20261224-111009" is exactly 20 characters; a shorter name lacks part of the date or
    // time, and substr throws when it starts past the end.
    if (name.size() < 20) return "";
    // Reads by fixed position: year at 5, month at 9, day at 11, hour at 14, minute at 16. A
    // change to the file name's layout has to be followed here.
    return name.substr(11, 2) + "." + name.substr(9, 2) + "." + name.substr(5, 4) + "  " + name.substr(14, 2) + ":" + name.substr(16, 2);
}

Engine::RectTransform* Rect(Engine::GameObject* go) { return go->GetComponent<Engine::RectTransform>(); }

void BuildRow(Engine::Scene& scene, Engine::GameObject* content, const StoredReplay& replay) {
    Engine::GameObject* row = UiTheme::UiObject(scene, std::filesystem::path(replay.path).filename().string(), content);
    Rect(row)->sizeDelta = {0, kRowHeight};
    // ReplayListWindow hides a row through this group; a row without one would stay visible
    // outside the viewport.
    row->AddComponent<Engine::CanvasGroup>();
    UiTheme::AddPanel(row, UiTheme::kSurface);

    Engine::GameObject* icon = UiTheme::UiObject(scene, "Icon", row);
    Rect(icon)->AnchorAt({0, 0.5f}, {28, 0}, {56, 56});
    UiTheme::AddIcon(icon, replay.best ? Icon::Trophy : Icon::Replay, replay.best ? UiTheme::kCoin : UiTheme::kSecondary);

    Engine::GameObject* title = UiTheme::UiObject(scene, "Title", row);
    Rect(title)->AnchorAt({0, 1}, {108, -16}, {520, 44});
    UiTheme::AddLabel(title, Spoken(ToString(replay.mode)) + ", " + Spoken(ToString(replay.road)), UiTheme::kBodySize, true,
                      UiTheme::kText, Engine::TextAnchor::MiddleLeft);
    Engine::GameObject* detail = UiTheme::UiObject(scene, "Detail", row);
    Rect(detail)->AnchorAt({0, 0}, {108, 14}, {520, 40});
    // A recorded distance of 4500 becomes 45 and is shown as 3.0 km.
    const float km = replay.figures.distance * 0.01f / 15.0f;
    const std::string figures = Engine::Format(replay.figures.score, "N0") + " <sprite=1>   " + Engine::Format(km, "F1") + " km";
    UiTheme::AddLabel(detail, figures + "   " + (replay.best ? std::string("best run") : WhenOf(replay.path)),
                      UiTheme::kCaptionSize, false, UiTheme::kSecondary, Engine::TextAnchor::MiddleLeft);

    Engine::Button* watch = UiTheme::MakeButton(scene, row, "WatchButton", "Watch", UiTheme::ButtonStyle::Primary, {1, 0.5f},
                                                {-20, 0}, {220, 76}, Icon::Play);
    // The path is captured by value because the button outlives the list of replays that the row
    // was built from.
    watch->onClick.Subscribe([path = replay.path] {
        std::string error;
        if (!ReplayViewer::Watch(path, error)) Engine::Log::Error(error);
    });
}

}  // namespace

Engine::GameObject* BuildReplayList(Engine::Scene& scene, Engine::GameObject* parent, const std::string& dataFolder) {
    Engine::GameObject* root = UiTheme::UiObject(scene, "ReplayList", parent);
    Rect(root)->Stretch();
    Engine::GameObject* viewport = UiTheme::UiObject(scene, "Viewport", root);
    Rect(viewport)->Stretch();
    // Catches drags between the rows too.
    viewport->AddComponent<Engine::Image>()->color = {0, 0, 0, 0};
    Engine::GameObject* content = UiTheme::UiObject(scene, "Content", viewport);
    auto* contentRect = Rect(content);
    // Anchored and pivoted at the viewport's top edge, so the column takes the viewport's width
    // and added height extends it downwards.
    contentRect->anchorMin = {0, 1};
    contentRect->anchorMax = {1, 1};
    contentRect->pivot = {0.5f, 1};
    contentRect->sizeDelta = {0, 0};
    auto* layout = content->AddComponent<Engine::LayoutGroup>();
    layout->spacing = kSpacing;
    layout->fitContent = true;

    const std::vector<StoredReplay> replays = ReplayStore::List(dataFolder);
    for (const StoredReplay& replay : replays) BuildRow(scene, content, replay);
    if (replays.empty()) {
        Engine::GameObject* none = UiTheme::UiObject(scene, "Empty", content);
        Rect(none)->sizeDelta = {0, kRowHeight};
        UiTheme::AddLabel(none, "No replays kept yet.", UiTheme::kBodySize, false,
                          UiTheme::kSecondary);
    }
    // Runs after the rows, or the single line of text, are in place, so the layout covers them all
    // before the scroll rect is given the content.
    layout->Rebuild();

    auto* scroll = viewport->AddComponent<Engine::ScrollRect>();
    scroll->content = contentRect;
    auto* window = root->AddComponent<ReplayListWindow>();
    window->viewport = Rect(viewport);
    window->content = contentRect;
    return root;
}

}  // namespace Korvane
