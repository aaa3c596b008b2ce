/*
 * Builds the showroom and upgrade panels in code and wires them to their controllers. Place and
 * Label are the shared building blocks; the statistics panel made from them is built once for each
 * of the two screens, so each controller gets bars of its own. The builders store the created
 * widgets in the controllers' public fields, and the buttons call back through Engine::Ref handles
 * that are checked at each click. Visibility after the build is left to MenuInterfaceController,
 * which expects the fields filled here.
 */
#include "game/scenes/menu_panels.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/scenes/menu_interface_controller.h"
#include "game/scenes/menu_scene.h"
#include "game/scenes/showroom_controller.h"
#include "game/scenes/upgrade_controller.h"
#include "game/ui/ui_stat.h"
#include "game/ui/ui_theme.h"

namespace Korvane::MenuPanels {
namespace {

using Engine::Vector2;
using UiTheme::ButtonStyle;

// The fixed part of one statistic bar; StatBar copies maxValue into the UIStat and uses the two
// texts for the row's object name and its visible caption.
struct StatBarLook {
    const char* name;
    const char* caption;
    // The bar's full length: a little past the fastest car's fully upgraded figure.
    float maxValue;
};

// Builds one row: caption and value text at the top, and below them a track that holds the fill
// image and the marker of the upgraded figure. The UIStat added to the row gets references to
// these parts, so the caller needs only the returned pointer to drive the whole bar.
UIStat* StatBar(Engine::Scene& scene, Engine::GameObject* parent, const StatBarLook& look, float y) {
    Engine::GameObject* row = Place(scene, parent, look.name, {0.5f, 1}, {0, y}, {480, 96});
    Label(scene, row, "Caption", look.caption, UiTheme::kCaptionSize, {0, 1}, {0, 0}, {320, 40})->color = UiTheme::kSecondary;
    Engine::Text* value = Label(scene, row, "Value", "0", UiTheme::kBodySize, {1, 1}, {0, 0}, {160, 40}, true);
    // Label would already align right for an anchor x of 1; this states it for the number, which
    // keeps its right edge as digits are added.
    value->alignment = Engine::TextAnchor::MiddleRight;

    Engine::GameObject* track = Place(scene, row, "Track", {0.5f, 0}, {0, 18}, {480, 18});
    UiTheme::AddPanel(track, UiTheme::kSurface, 0.35f);
    Engine::GameObject* fillGo = Place(scene, track, "Fill", {0.5f, 0.5f}, {0, 0}, {480, 18});
    fillGo->GetComponent<Engine::RectTransform>()->Stretch();
    auto* fill = fillGo->AddComponent<Engine::Image>();
    // The fill is stretched over the whole track, so the visible length comes from fillAmount
    // alone: 0 is empty, 0.5 covers the left or right half, 1 covers the track.
    fill->type = Engine::ImageType::Filled;
    fill->fillMethod = Engine::FillMethod::Horizontal;
    fill->fillAmount = 0.0f;
    fill->color = UiTheme::kAccent;
    // Neither the fill nor the marker takes touches, so they do not block what lies beneath them.
    fill->raycastTarget = false;

    // The marker of the fully upgraded figure: a thin upright bar riding on a slider.
    Engine::GameObject* sliderGo = Place(scene, track, "Max", {0.5f, 0.5f}, {0, 0}, {480, 18});
    sliderGo->GetComponent<Engine::RectTransform>()->Stretch();
    auto* slider = sliderGo->AddComponent<Engine::Slider>();
    // The slider serves only to position the marker along the track, so the player must not be
    // able to drag it.
    slider->interactable = false;
    // At 34 high against the track's 18, the marker stands out 8 units above and below the bar and
    // stays visible over a full fill.
    Engine::GameObject* handle = Place(scene, sliderGo, "Handle", {0.5f, 0.5f}, {0, 0}, {6, 34});
    auto* marker = handle->AddComponent<Engine::Image>();
    marker->raycastTarget = false;
    slider->handleRect = handle->GetComponent<Engine::RectTransform>();

    // Added once the parts exist, so all of its references can be filled in one go.
    auto* stat = row->AddComponent<UIStat>();
    stat->maxValue = look.maxValue;
    stat->fillValueImage = fill;
    stat->maxSlider = slider;
    stat->fillValueText = value;
    return stat;
}

// Fixes what the action buttons of the showroom share: 440 wide, centred, and measured from the
// parent's top edge. Callers choose only the offset, which is negative going down, and the height.
Engine::Button* Action(Engine::Scene& scene, Engine::GameObject* parent, const std::string& name, const std::string& label,
                       ButtonStyle style, float y, float height, Icon icon) {
    return UiTheme::MakeButton(scene, parent, name, label, style, {0.5f, 1}, {0, y}, {440, height}, icon);
}

}  // namespace

// The other helpers create their objects through this one. UiObject has to supply a RectTransform,
// because the result of GetComponent is used unchecked. The position is an offset from the anchor,
// so with an anchor on the top edge a negative y moves the object down.
Engine::GameObject* Place(Engine::Scene& scene, Engine::GameObject* parent, const std::string& name, Vector2 anchor, Vector2 position,
                          Vector2 size, bool panel) {
    Engine::GameObject* go = UiTheme::UiObject(scene, name, parent);
    go->GetComponent<Engine::RectTransform>()->AnchorAt(anchor, position, size);
    if (panel) UiTheme::AddPanel(go);
    return go;
}

Engine::Text* Label(Engine::Scene& scene, Engine::GameObject* parent, const std::string& name, const std::string& text, float size,
                    Vector2 anchor, Vector2 position, Vector2 box, bool bold) {
    Engine::GameObject* go = Place(scene, parent, name, anchor, position, box);
    // The alignment follows the anchor's x: below 0.5 the text hugs the left, above it the right,
    // and exactly 0.5 centres it. A caller that wants something else changes the returned text, as
    // BuildStatsPanel does for the car name.
    const Engine::TextAnchor align = anchor.x < 0.5f ? Engine::TextAnchor::MiddleLeft
                                     : anchor.x > 0.5f ? Engine::TextAnchor::MiddleRight
                                                       : Engine::TextAnchor::MiddleCenter;
    return UiTheme::AddLabel(go, text, size, bold, UiTheme::kText, align);
}

StatsPanel BuildStatsPanel(Engine::Scene& scene, Engine::GameObject* parent, const std::string& name) {
    StatsPanel out;
    out.panel = Place(scene, parent, name, {0, 0.5f}, {60, -20}, {560, 600}, true);
    out.carName = Label(scene, out.panel, "CarName", "", 56, {0.5f, 1}, {0, -40}, {480, 80}, true);
    // The name's box is centred on the panel, which would centre the text as well; left alignment
    // lines it up with the captions of the bars.
    out.carName->alignment = Engine::TextAnchor::MiddleLeft;
    Engine::GameObject* line = Place(scene, out.panel, "Rule", {0.5f, 1}, {0, -128}, {480, 4});
    UiTheme::AddPanel(line, UiTheme::kAccent, 0.1f);
    // The rows are 105 apart and 96 high, which leaves 9 units between them. The last one starts
    // at -465, so a fifth row at the same step would begin at -570 and run out of the 600 high
    // panel.
    out.acceleration = StatBar(scene, out.panel, {"Acceleration", "ACCELERATION", 25}, -150);
    out.topSpeed = StatBar(scene, out.panel, {"TopSpeed", "TOP SPEED  km/h", 340}, -255);
    out.handling = StatBar(scene, out.panel, {"Handling", "HANDLING", 14}, -360);
    out.braking = StatBar(scene, out.panel, {"Braking", "BRAKING", 70}, -465);
    return out;
}

void BuildShowroomPanel(Engine::Scene& scene, Engine::GameObject* canvas, MenuInterfaceController& menu, ShowroomController& showroom) {
    Engine::GameObject* panel = Place(scene, canvas, "Showroom", {0.5f, 0.5f}, {0, 0}, {1920, 1080});
    // Replaces the fixed 1920 x 1080 size, so the panel covers the canvas at other screen shapes
    // too.
    panel->GetComponent<Engine::RectTransform>()->Stretch();
    menu.showroomPanel = panel;

    const StatsPanel stats = BuildStatsPanel(scene, panel, "Stats");
    showroom.carNameText = stats.carName;
    showroom.accelerationUIStat = stats.acceleration;
    showroom.topSpeedUIStat = stats.topSpeed;
    showroom.handlingUIStat = stats.handling;
    showroom.brakingPowerUIStat = stats.braking;

    // The button callbacks hold references instead of raw pointers and do nothing once Get returns
    // null, so a click that arrives after the controller is gone has no effect.
    Engine::Ref<ShowroomController> shown(&showroom);
    Engine::Ref<MenuInterfaceController> garage(&menu);
    // Either side of the car.
    UiTheme::MakeButton(scene, panel, "PreviousCar", "", ButtonStyle::Round, {0.5f, 0.5f}, {-300, -40}, {110, 110}, Icon::ArrowLeft)
        ->onClick += [shown] { if (auto* s = shown.Get()) s->PreviousCar(); };
    UiTheme::MakeButton(scene, panel, "NextCar", "", ButtonStyle::Round, {0.5f, 0.5f}, {300, -40}, {110, 110}, Icon::ArrowRight)
        ->onClick += [shown] { if (auto* s = shown.Get()) s->NextCar(); };

    Engine::GameObject* actions = Place(scene, panel, "Actions", {1, 0.5f}, {-60, -20}, {520, 600}, true);
    // Options and Lock below have the same place and size inside Actions. SetCarLock shows one and
    // hides the other, so a new element belongs under the one whose state it depends on.
    Engine::GameObject* options = Place(scene, actions, "Options", {0.5f, 0.5f}, {0, 0}, {520, 600});
    Label(scene, options, "Title", "READY TO DRIVE", UiTheme::kCaptionSize, {0.5f, 1}, {0, -40}, {440, 40})->color = UiTheme::kSecondary;
    Engine::Ref<Engine::GameObject> canvasRef(canvas);
    Action(scene, options, "Race", "RACE", ButtonStyle::Primary, -110, 140, Icon::Play)->onClick += [canvasRef] {
        RaceFromGarage(canvasRef.Get());
    };
    Action(scene, options, "Upgrade", "UPGRADE", ButtonStyle::Secondary, -290, 110, Icon::GearUp)->onClick += [shown] {
        if (auto* s = shown.Get()) s->Upgrade();
    };
    Action(scene, options, "Customise", "CUSTOMISE", ButtonStyle::Secondary, -430, 110, Icon::Settings)->onClick += [shown] {
        if (auto* s = shown.Get()) s->Customize();
    };
    menu.optionsPanel = options;

    Engine::GameObject* lock = Place(scene, actions, "Lock", {0.5f, 0.5f}, {0, 0}, {520, 600});
    Engine::GameObject* lockIcon = Place(scene, lock, "Lock Icon", {0.5f, 1}, {0, -50}, {120, 120});
    UiTheme::AddIcon(lockIcon, Icon::Lock, UiTheme::kSecondary);
    Label(scene, lock, "Locked", "LOCKED", UiTheme::kLabelSize, {0.5f, 1}, {0, -190}, {440, 60}, true);
    Engine::Text* price = Label(scene, lock, "Price", "", UiTheme::kScoreSize, {0.5f, 1}, {0, -260}, {440, 90}, true);
    price->color = UiTheme::kCoin;
    menu.unlockValueText = price;
    // Buy and the prize wheel text occupy overlapping space in the lower part of the lock. That
    // works because SetCarLock shows the button only for a car that can be bought and the text
    // only for one that cannot.
    auto* buy = Action(scene, lock, "Buy", "BUY", ButtonStyle::Coin, -400, 130, Icon::Count);
    buy->onClick += [shown] { if (auto* s = shown.Get()) s->UnlockCar(); };
    menu.unlockButton = buy->gameObject();
    Engine::Text* wheelOnly = Label(scene, lock, "Prize Wheel Only", "Win this car on the prize wheel", UiTheme::kBodySize, {0.5f, 1},
                                    {0, -430}, {440, 90});
    wheelOnly->color = UiTheme::kWarning;
    menu.wheelspinOnlyText = wheelOnly->gameObject();
    menu.lockPanel = lock;
    // The panel starts with the options visible, and the lock appears once SetCarLock reports a
    // locked car.
    lock->SetActive(false);
}

// Returns the controller so that the caller can store it as the menu's upgradePanel. Its
// fundsValueText is not set here; BuildMenuScene does that after the top bar has created the
// label.
UpgradeController* BuildUpgradePanel(Engine::Scene& scene, Engine::GameObject* canvas, MenuInterfaceController& menu) {
    Engine::GameObject* panel = Place(scene, canvas, "Upgrades", {0.5f, 0.5f}, {0, 0}, {1920, 1080});
    panel->GetComponent<Engine::RectTransform>()->Stretch();
    auto* upgrade = panel->AddComponent<UpgradeController>();
    const StatsPanel stats = BuildStatsPanel(scene, panel, "Stats");
    upgrade->carNameText = stats.carName;
    upgrade->accelerationUIStat = stats.acceleration;
    upgrade->topSpeedUIStat = stats.topSpeed;
    upgrade->handlingUIStat = stats.handling;
    upgrade->brakingPowerUIStat = stats.braking;

    Engine::GameObject* list = Place(scene, panel, "UpgradeList", {1, 0.5f}, {-60, -20}, {560, 600}, true);
    Label(scene, list, "Title", "UPGRADES", UiTheme::kLabelSize, {0.5f, 1}, {0, -40}, {480, 60}, true);
    Engine::Ref<UpgradeController> target(upgrade);
    // One upgrade card described as data. The pointers to members name the purchase method and the
    // three controller fields that receive the card's widgets, so a new upgrade needs one more row
    // here and matching members in UpgradeController.
    struct Row {
        const char* name;
        const char* title;
        Icon icon;
        void (UpgradeController::*buy)();
        Engine::Ref<Engine::Button> UpgradeController::*button;
        Engine::Ref<Engine::Text> UpgradeController::*label;
        Engine::Ref<Engine::Text> UpgradeController::*level;
    };
    const Row rows[] = {
        {"Engine", "ENGINE", Icon::Gas, &UpgradeController::UpgradeEngine, &UpgradeController::upgradeEngineButton,
         &UpgradeController::upgradeEngineLabel, &UpgradeController::engineLevelText},
        {"Handling", "HANDLING", Icon::SteeringWheel, &UpgradeController::UpgradeHandling, &UpgradeController::upgradeHandlingButton,
         &UpgradeController::upgradeHandlingLabel, &UpgradeController::handlingLevelText},
        {"Braking", "BRAKES", Icon::Brake, &UpgradeController::UpgradeBrakesPower, &UpgradeController::upgradeBrakingPowerButton,
         &UpgradeController::upgradeBrakingPowerLabel, &UpgradeController::brakingPowerLevelText},
    };
    // The cards start at -130, -286 and -442: a step of 156 for a height of 140 leaves a gap of
    // 16.
    float y = -130;
    for (const Row& row : rows) {
        Engine::GameObject* card = Place(scene, list, row.name, {0.5f, 1}, {0, y}, {500, 140});
        UiTheme::AddPanel(card, UiTheme::kSurface);
        UiTheme::AddIcon(Place(scene, card, "Icon", {0, 0.5f}, {24, 0}, {72, 72}), row.icon, UiTheme::kAccent);
        Label(scene, card, "Title", row.title, UiTheme::kBodySize, {0, 1}, {116, -20}, {200, 50}, true);
        Engine::Text* level = Label(scene, card, "Level", "", UiTheme::kCaptionSize, {0, 0}, {116, 24}, {200, 40});
        level->color = UiTheme::kSecondary;
        // The caption starts empty and is written later through the label field. MakeButton must
        // create a child named "Label" even for an empty caption, because the lookup below uses
        // the result of Find directly.
        auto* button = UiTheme::MakeButton(scene, card, "Buy", "", ButtonStyle::Coin, {1, 0.5f}, {-20, 0}, {170, 90});
        // The method pointer is copied into the callback because rows is a local array that ends
        // with this function, while the button lives on.
        button->onClick += [target, buy = row.buy] { if (auto* u = target.Get()) (u->*buy)(); };
        (upgrade->*row.button) = button;
        (upgrade->*row.label) = button->transform()->Find("Label")->gameObject()->GetComponent<Engine::Text>();
        (upgrade->*row.level) = level;
        y -= 156;
    }
    Engine::Ref<MenuInterfaceController> garage(&menu);
    UiTheme::MakeButton(scene, panel, "Back", "BACK", ButtonStyle::Secondary, {0, 0}, {60, 60}, {300, 100}, Icon::ArrowLeft)->onClick +=
        [garage] { if (auto* m = garage.Get()) m->ExitUpgrade(); };
    // Hidden until GoToUpgrade shows it and passes in the car.
    panel->SetActive(false);
    return upgrade;
}

}  // namespace Korvane::MenuPanels
