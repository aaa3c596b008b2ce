/*
 * Builds the settings overlay: a column of buttons that step through the values of a setting, and
 * a bottom row for signing in, online services and closing. The rows come from a table and are
 * bound to their settings by property name through UIExpandingButton, while the bottom row calls
 * SettingsInterfaceController and the menu. The overlay is returned hidden, and the caller stores
 * it where ShowSettings looks for it.
 */
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/scenes/menu_interface_controller.h"
#include "game/scenes/menu_panels.h"
#include "game/scenes/settings_interface_controller.h"
#include "game/ui/ui_expanding_button.h"
#include "game/ui/ui_theme.h"

namespace Korvane::MenuPanels {
namespace {

using UiTheme::ButtonStyle;

// The property is a plain string handed to UIExpandingButton, so the compiler cannot catch a
// misspelt one. The values are the texts of the choices, in the order in which that button
// receives them.
struct SettingRow {
    const char* name;
    const char* caption;
    const char* property;
    std::vector<std::string> values;
};

}  // namespace

Engine::GameObject* BuildSettingsPanel(Engine::Scene& scene, Engine::GameObject* canvas, MenuInterfaceController& menu) {
    Engine::GameObject* overlay = Place(scene, canvas, "Settings", {0.5f, 0.5f}, {0, 0}, {1920, 1080});
    overlay->GetComponent<Engine::RectTransform>()->Stretch();
    // Dims the garage and keeps its drags and buttons from the player while the settings are open.
    auto* dim = overlay->AddComponent<Engine::Image>();
    dim->color = {0, 0, 0, 0.6f};

    Engine::GameObject* panel = Place(scene, overlay, "Panel", {0.5f, 0.5f}, {0, 0}, {1000, 1000}, true);
    Label(scene, panel, "Title", "SETTINGS", UiTheme::kLabelSize, {0.5f, 1}, {0, -40}, {600, 70}, true);

    // The seven rows lie 100 apart from -130 to -730. Each is 90 high, so an extra row would come
    // close to the bottom buttons of the 1000 high panel.
    const SettingRow rows[] = {
        {"Music", "Music", "MusicOn", {"OFF", "ON"}},
        {"Sounds", "Sound effects", "SoundsOn", {"OFF", "ON"}},
        {"Quality", "Graphics quality", "GfxQuality", {"VERY LOW", "LOW", "MEDIUM", "HIGH", "VERY HIGH", "ULTRA", "AUTO"}},
        {"Steering", "Steering", "Steering", {"BUTTONS", "TILT"}},
        {"PostProcessing", "Post-processing", "PostProcessing", {"OFF", "ON"}},
        {"AutoGears", "Automatic gears", "AutoChangeGears", {"OFF", "ON"}},
        {"FrameRate", "Frame rate", "FrameRate", {"30 FPS", "60 FPS", "DISPLAY"}},
    };
    float y = -130;
    for (const SettingRow& row : rows) {
        Engine::GameObject* line = Place(scene, panel, row.name, {0.5f, 1}, {0, y}, {880, 90});
        Label(scene, line, "Caption", row.caption, UiTheme::kBodySize, {0, 0.5f}, {0, 0}, {440, 80});
        // Created without a caption, since the text shown is the current value; its "Label" child
        // is passed to the cycling component below.
        auto* button = UiTheme::MakeButton(scene, line, "Value", "", ButtonStyle::Secondary, {1, 0.5f}, {0, 0}, {360, 80});
        auto* cycle = button->gameObject()->AddComponent<UIExpandingButton>();
        cycle->valueText = button->transform()->Find("Label")->gameObject()->GetComponent<Engine::Text>();
        cycle->Values = row.values;
        cycle->changeProperty = row.property;
        // A reference is captured, so a click after the component is destroyed is ignored.
        Engine::Ref<UIExpandingButton> target(cycle);
        button->onClick += [target] { if (auto* c = target.Get()) c->OnClickHandler(); };
        y -= 100;
    }

    // Sits on the panel inside the overlay, so it is active only while the settings are open.
    auto* services = panel->AddComponent<SettingsInterfaceController>();
    Engine::Ref<SettingsInterfaceController> link(services);
    auto* signIn = UiTheme::MakeButton(scene, panel, "SignIn", "SIGN IN", ButtonStyle::Secondary, {0.5f, 0}, {-130, 50}, {620, 90}, Icon::Trophy);
    signIn->onClick += [link] { if (auto* s = link.Get()) s->RetrySignIn(); };
    services->googlePlayButton = signIn->gameObject();
    // Has the same place and size as the sign-in button. Both objects are handed to the controller
    // so that it can switch between them; shown together they would overlap.
    Engine::GameObject* online = Place(scene, panel, "Online", {0.5f, 0}, {-130, 50}, {620, 90});
    // Two buttons of 300 at opposite ends of the 620 wide row leave 20 between them.
    UiTheme::MakeButton(scene, online, "Leaderboard", "LEADERBOARD", ButtonStyle::Secondary, {0, 0.5f}, {0, 0}, {300, 90})->onClick +=
        [link] { if (auto* s = link.Get()) s->ShowLeaderboards(); };
    UiTheme::MakeButton(scene, online, "Achievements", "AWARDS", ButtonStyle::Secondary, {1, 0.5f}, {0, 0}, {300, 90})->onClick +=
        [link] { if (auto* s = link.Get()) s->ShowAchievements(); };
    services->googlePlayServicesPanel = online;

    Engine::Ref<MenuInterfaceController> garage(&menu);
    // Closes through ShowSettings, so the click sound is played as it is on opening.
    UiTheme::MakeButton(scene, panel, "Close", "DONE", ButtonStyle::Primary, {0.5f, 0}, {320, 50}, {240, 90})->onClick +=
        [garage] { if (auto* m = garage.Get()) m->ShowSettings(false); };
    // Hidden last, after everything beneath it is built and wired.
    overlay->SetActive(false);
    return overlay;
}

}  // namespace Korvane::MenuPanels
