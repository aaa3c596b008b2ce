/*
 * Builds two overlay screens, the leaderboard and the achievements, from the state of the game
 * service at that moment. Both call BuildFrame for the backdrop, panel, close button and empty
 * list, then add either a single message or one row per entry. Row and Cell do the drawing, with
 * columns at fixed positions across the list. Nothing is refreshed after the build, so a later
 * sign-in or score shows only when the screen is opened again.
 */
#include "game/scenes/service_screens.h"

#include <optional>
#include <string>

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/text_anchor.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/audio/sound_effects.h"
#include "game/services/game_services_controller.h"
#include "game/shared/scene_names.h"
#include "game/ui/ui_theme.h"

namespace Korvane {
namespace {

using Engine::GameObject;
using Engine::RectTransform;
using Engine::TextAnchor;

// Nine rows take 9 * 64 + 8 * 6 = 624 of the list's 860 - 50 - 150 = 660; a tenth would need 694.
// Row height, spacing and kVisibleRows have to change together.
constexpr float kRowHeight = 64.0f;
// What the panel's list holds without scrolling out of it.
constexpr int kVisibleRows = 9;

// The dimmed backdrop, the panel with its icon and title, the close button; returns the list's content.
GameObject* BuildFrame(Engine::Scene& scene, const char* canvasName, const char* sceneName, const std::string& titleText) {
    // Over the garage, the race and the pause screen, under the loading cover.
    GameObject* root = UiTheme::MakeCanvas(scene, canvasName, 600)->gameObject();
    auto* group = root->AddComponent<Engine::CanvasGroup>();
    // Starts invisible, and the fade at the end of this function brings it in; without that fade
    // the screen would stay unseen.
    group->alpha = 0.0f;
    GameObject* dim = UiTheme::UiObject(scene, "Dim", root);
    dim->GetComponent<RectTransform>()->Stretch();
    dim->AddComponent<Engine::Image>()->color = Engine::Color{0.02f, 0.03f, 0.06f, 0.65f};

    GameObject* panel = UiTheme::UiObject(scene, "Panel", root);
    panel->GetComponent<RectTransform>()->AnchorAt({0.5f, 0.5f}, {0.0f, 0.0f}, {1100.0f, 860.0f});
    // Opaque: it may open over the pause screen's panel.
    UiTheme::AddPanel(panel, Engine::Color{UiTheme::kPanel.r, UiTheme::kPanel.g, UiTheme::kPanel.b, 1.0f});

    GameObject* icon = UiTheme::UiObject(scene, "Icon", panel);
    icon->GetComponent<RectTransform>()->AnchorAt({0.0f, 1.0f}, {60.0f, -39.0f}, {72.0f, 72.0f});
    UiTheme::AddIcon(icon, Icon::Trophy, UiTheme::kCoin);
    GameObject* title = UiTheme::UiObject(scene, "Title", panel);
    title->GetComponent<RectTransform>()->AnchorAt({0.0f, 1.0f}, {150.0f, -30.0f}, {700.0f, 90.0f});
    UiTheme::AddLabel(title, titleText, UiTheme::kScoreSize, true, UiTheme::kText, TextAnchor::MiddleLeft);

    // The click handler runs after this function has returned, so it captures its own copy of the
    // name.
    const std::string name = sceneName;
    UiTheme::MakeButton(scene, panel, "Close", "", UiTheme::ButtonStyle::Round, {1.0f, 1.0f}, {-40.0f, -27.0f}, {96.0f, 96.0f},
                        Icon::ArrowLeft)
        ->onClick += [name] {
        if (auto* sounds = SoundEffects::Instance()) sounds->DefaultUISound();
        // Unloads only while a scene of that name is known. The handler names its own scene, so
        // the screen underneath stays loaded.
        if (Engine::SceneManager::GetSceneByName(name)) Engine::SceneManager::UnloadSceneAsync(name);
    };

    GameObject* list = UiTheme::UiObject(scene, "List", panel);
    // Leaves room for the title above and makes the list 1100 - 50 - 50 = 1000 wide, the width the
    // columns are laid out for.
    list->GetComponent<RectTransform>()->Stretch(50.0f, 50.0f, 50.0f, 150.0f);
    GameObject* content = UiTheme::UiObject(scene, "Content", list);
    auto* contentRect = content->GetComponent<RectTransform>();
    // Anchored along the list's top edge with the pivot there too, so the content grows downwards
    // as rows are added and the first row stays at the top. fitContent takes the height from the
    // rows, which is why the size starts at zero.
    contentRect->anchorMin = {0.0f, 1.0f};
    contentRect->anchorMax = {1.0f, 1.0f};
    contentRect->pivot = {0.5f, 1.0f};
    contentRect->sizeDelta = {0.0f, 0.0f};
    auto* layout = content->AddComponent<Engine::LayoutGroup>();
    layout->spacing = 6.0f;
    layout->fitContent = true;
    auto* scroll = list->AddComponent<Engine::ScrollRect>();
    scroll->content = Engine::Ref<RectTransform>(contentRect);

    // The frame comes in on real time: the race under it may be paused.
    Engine::UiTweens::Fade(group, 1.0f, 0.25f).SetUpdate(true);
    return content;
}

// The index only names the object. The position comes from the layout group, so rows appear in the
// order they are created.
GameObject* Row(Engine::Scene& scene, GameObject* content, int index, Engine::Color fill) {
    GameObject* row = UiTheme::UiObject(scene, "Row " + std::to_string(index), content);
    row->GetComponent<RectTransform>()->sizeDelta = {0.0f, kRowHeight};
    UiTheme::AddPanel(row, fill, 0.6f);
    return row;
}

void Cell(Engine::Scene& scene, GameObject* row, const char* name, const std::string& text, float x, float width,
          TextAnchor alignment, Engine::Color color = UiTheme::kText, bool bold = false, float size = UiTheme::kBodySize) {
    GameObject* cell = UiTheme::UiObject(scene, name, row);
    auto* rt = cell->GetComponent<RectTransform>();
    rt->AnchorAt({0.0f, 0.5f}, {x, 0.0f}, {width, kRowHeight});
    // With the pivot at the left centre, `x` is the cell's left edge and columns can be added up:
    // a name at 130 with width 560 ends at 690, where the score begins.
    rt->pivot = {0.0f, 0.5f};
    UiTheme::AddLabel(cell, text, size, bold, color, alignment);
}

// Uses index 0, which entry rows never take because they count from 1.
void Message(Engine::Scene& scene, GameObject* content, const std::string& text) {
    GameObject* row = Row(scene, content, 0, UiTheme::kSurface);
    Cell(scene, row, "Text", text, 30.0f, 940.0f, TextAnchor::MiddleLeft, UiTheme::kSecondary);
}

}  // namespace

void BuildLeaderboardScene(Engine::Scene& scene) {
    // The frame comes before the sign-in check, so the close button is there even when only a
    // message is shown.
    GameObject* content = BuildFrame(scene, "LeaderboardScreen", kLeaderboardSceneName, "Leaderboard");
    auto* services = GameServicesController::Instance();
    if (!services || !services->IsAuthenticated()) {
        Message(scene, content, "Sign in to see the leaderboard.");
        return;
    }
    const auto scores = services->LeaderboardScores();
    // No return is needed: with no scores the loop below adds nothing.
    if (scores.empty()) Message(scene, content, "No scores yet: finish a normal drive to post one.");
    // The top of the board, with the player's own row last when it ranks below what fits.
    const std::optional<int> playerRank = services->GetLeaderboardPosition();
    // One of the nine places is kept for a player ranked below ninth: at rank 12 the board shows 1
    // to 8 and then 12. At rank 9, or with no rank, it shows 1 to 9.
    const int top = playerRank && *playerRank > kVisibleRows ? kVisibleRows - 1 : kVisibleRows;
    for (int i = 0; i < static_cast<int>(scores.size()); ++i) {
        const LeaderboardEntry& entry = scores[static_cast<size_t>(i)];
        // Skips instead of stopping, because the player's own entry may come much later in the
        // list.
        if (i >= top && !entry.isPlayer) continue;
        // The rank is the place in the list, so the service has to deliver the scores best first.
        const int rank = i + 1;
        const Engine::Color fill = entry.isPlayer ? Engine::Color{0.55f, 0.22f, 0.08f, 0.95f} : UiTheme::kSurface;
        GameObject* row = Row(scene, content, rank, fill);
        // The first three ranks get the coin colour.
        const Engine::Color ink = rank <= 3 ? UiTheme::kCoin : UiTheme::kSecondary;
        Cell(scene, row, "Rank", std::to_string(rank), 20.0f, 90.0f, TextAnchor::MiddleCenter, ink, true, UiTheme::kLabelSize);
        // The player's own name is also set in bold, on top of the row's different fill.
        Cell(scene, row, "Name", entry.name, 130.0f, 560.0f, TextAnchor::MiddleLeft, UiTheme::kText, entry.isPlayer);
        Cell(scene, row, "Score", Engine::Format(entry.score, "N0") + " <sprite=1>", 690.0f, 280.0f,
             TextAnchor::MiddleRight, UiTheme::kText, true);
    }
}

void BuildAchievementsScene(Engine::Scene& scene) {
    GameObject* content = BuildFrame(scene, "AchievementsScreen", kAchievementsSceneName, "Achievements");
    auto* services = GameServicesController::Instance();
    if (!services || !services->IsAuthenticated()) {
        Message(scene, content, "Sign in to see your achievements.");
        return;
    }
    if (services->settings.achievements.empty()) Message(scene, content, "No achievements yet.");
    int index = 0;
    // Locked achievements are listed as well, in the order of the settings. There is no row limit
    // here, so a longer list scrolls.
    for (const AchievementInfo& a : services->settings.achievements) {
        const bool unlocked = services->IsUnlocked(a.id);
        // Counted up before use, so the first row is "Row 1".
        GameObject* row = Row(scene, content, ++index, UiTheme::kSurface);
        GameObject* icon = UiTheme::UiObject(scene, "Icon", row);
        icon->GetComponent<RectTransform>()->AnchorAt({0.0f, 0.5f}, {55.0f, 0.0f}, {52.0f, 52.0f});
        UiTheme::AddIcon(icon, unlocked ? Icon::Trophy : Icon::Lock, unlocked ? UiTheme::kCoin : UiTheme::kSecondary);
        // The columns join without gaps: 110 + 330 = 440, 440 + 420 = 860, and 860 + 130 = 990 of
        // the row's 1000.
        Cell(scene, row, "Title", a.title, 110.0f, 330.0f, TextAnchor::MiddleLeft, unlocked ? UiTheme::kText : UiTheme::kSecondary, true);
        Cell(scene, row, "Description", a.description, 440.0f, 420.0f, TextAnchor::MiddleLeft, UiTheme::kSecondary, false,
             UiTheme::kCaptionSize);
        Cell(scene, row, "State", unlocked ? "Unlocked" : "Locked", 860.0f, 130.0f, TextAnchor::MiddleRight,
             unlocked ? UiTheme::kPositive : UiTheme::kSecondary, false, UiTheme::kCaptionSize);
    }
}

}  // namespace Korvane
