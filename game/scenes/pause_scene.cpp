/*
 * Builds the pause screen in one pass: a canvas holding a dimming image and a panel, with the
 * controls inside the panel. Resume, Replay and Garage go to the PauseInterfaceController on the
 * panel, the switches read and write the profile through UserData, and the two round buttons call
 * the game service. Nothing is kept here once the build ends; the click handlers carry what they
 * need. The last step starts the fade and the slide, so the screen is laid out in full before it
 * begins to move.
 */
#include "game/scenes/pause_scene.h"

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/flow/pause_interface_controller.h"
#include "game/profile/user_data.h"
#include "game/services/game_services_controller.h"
#include "game/ui/ui_theme.h"

namespace Korvane {
namespace {

using UiTheme::ButtonStyle;

std::string SwitchText(const char* what, bool on) { return std::string(what) + (on ? ": On" : ": Off"); }

// A switch button whose label follows the profile's setting.
void AddSwitch(Engine::Scene& scene, Engine::GameObject* panel, const char* name, float x, std::function<bool()> get,
               std::function<void(bool)> set) {
    Engine::Button* button = UiTheme::MakeButton(scene, panel, name, SwitchText(name, get()), ButtonStyle::Secondary,
                                                 {0.5f, 0.0f}, {x, 60.0f}, {250.0f, 80.0f});
    // The label is looked up by the child name "Label" and used without a check, so that name must
    // match the one MakeButton gives its caption.
    Engine::Text* label = button->transform()->Find("Label")->gameObject()->GetComponent<Engine::Text>();
    // `name` is captured as a bare pointer, so it must outlive the button; the string literals
    // passed below do. The caption is read back through `get` after `set`, so it shows what the
    // profile holds, not what was asked for.
    button->onClick += [label, name, get, set] {
        set(!get());
        label->text = SwitchText(name, get());
    };
}

}  // namespace

void BuildPauseScene(Engine::Scene& scene) {
    // Over the HUD, under the loading cover.
    Engine::Canvas* canvas = UiTheme::MakeCanvas(scene, "PauseScreen", 500);
    Engine::GameObject* root = canvas->gameObject();
    auto* group = root->AddComponent<Engine::CanvasGroup>();
    // Starts invisible; the fade at the end brings it to 1.
    group->alpha = 0.0f;

    Engine::GameObject* dim = UiTheme::UiObject(scene, "Dim", root);
    dim->GetComponent<Engine::RectTransform>()->Stretch();
    // Catches every touch, so nothing of the race under it is pressed.
    dim->AddComponent<Engine::Image>()->color = Engine::Color{0.02f, 0.03f, 0.06f, 0.6f};

    Engine::GameObject* panel = UiTheme::UiObject(scene, "Panel", root);
    auto* panelRect = panel->GetComponent<Engine::RectTransform>();
    panelRect->AnchorAt({0.5f, 0.5f}, {0.0f, -40.0f}, {640.0f, 700.0f});
    UiTheme::AddPanel(panel);
    // The handlers below capture this pointer bare. Their buttons are children of the panel that
    // carries the controller.
    auto* pause = panel->AddComponent<PauseInterfaceController>();

    Engine::GameObject* title = UiTheme::UiObject(scene, "Title", panel);
    title->GetComponent<Engine::RectTransform>()->AnchorAt({0.5f, 1.0f}, {0.0f, -45.0f}, {400.0f, 90.0f});
    UiTheme::AddLabel(title, "Paused", UiTheme::kTitleSize, true);

    const Engine::Vector2 size{520.0f, 100.0f};
    // The three main buttons are 100 high and placed 120 apart (-170, -290, -410), which leaves 20
    // between them.
    UiTheme::MakeButton(scene, panel, "Resume", "Resume", ButtonStyle::Primary, {0.5f, 1.0f}, {0.0f, -170.0f}, size, Icon::Play)
        ->onClick += [pause] { pause->Resume(); };
    UiTheme::MakeButton(scene, panel, "Replay", "Replay", ButtonStyle::Secondary, {0.5f, 1.0f}, {0.0f, -290.0f}, size, Icon::Replay)
        ->onClick += [pause] { pause->Replay(); };
    UiTheme::MakeButton(scene, panel, "Garage", "Garage", ButtonStyle::Secondary, {0.5f, 1.0f}, {0.0f, -410.0f}, size, Icon::SteeringWheel)
        ->onClick += [pause] { pause->Menu(); };
    // The service's screens open over this one; they need the player signed in.
    auto* services = GameServicesController::Instance();
    // Read once, while building: a sign-in that completes with this screen open doesn't enable the
    // two buttons. No service counts as not signed in.
    const bool signedIn = services && services->IsAuthenticated();
    Engine::Button* board = UiTheme::MakeButton(scene, panel, "Leaderboard", "", ButtonStyle::Round, {0.0f, 1.0f}, {48.0f, -48.0f},
                                                {84.0f, 84.0f}, Icon::Trophy);
    board->interactable = signedIn;
    // The service is looked up again at the press, so the handler holds no pointer from build time
    // and does nothing if the service is gone.
    board->onClick += [] {
        if (auto* s = GameServicesController::Instance()) s->ShowLeaderboardsUI();
    };
    Engine::Button* achievements = UiTheme::MakeButton(scene, panel, "Achievements", "", ButtonStyle::Round, {1.0f, 1.0f},
                                                       {-48.0f, -48.0f}, {84.0f, 84.0f}, Icon::Score);
    achievements->interactable = signedIn;
    achievements->onClick += [] {
        if (auto* s = GameServicesController::Instance()) s->ShowAchievementsUI();
    };
    // At x -135 and 135 the switches are 270 apart and 250 wide, so 20 stays free between them.
    AddSwitch(scene, panel, "Music", -135.0f, UserData::MusicOn, UserData::SetMusicOn);
    AddSwitch(scene, panel, "Sound", 135.0f, UserData::SoundsOn, UserData::SetSoundsOn);

    // The game is frozen: the screen comes in on real time.
    Engine::UiTweens::Fade(group, 1.0f, 0.25f).SetUpdate(true);
    // Drops the panel 60 below its resting place, from -40 to -100, for the tween to bring it back
    // up. The tween's target repeats the y given to AnchorAt above, so change both together.
    panelRect->anchoredPosition.y -= 60.0f;
    Engine::UiTweens::AnchorPos(panelRect, {0.0f, -40.0f}, 0.35f).SetUpdate(true).SetEase(Engine::Ease::OutBack);
}

}  // namespace Korvane
