/*
 * Builds the customisation panel in code and fills in the references its CustomizationController
 * works with: three tabs with their lists, an entry template, the colour picker and the purchase
 * offer. The helpers at the top make the repeated pieces, and BuildCustomizationPanel puts them
 * together, hides the result and returns the controller. Texts that depend on the item, such as
 * names, prices and the offer's description, are left empty here.
 */
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/hsv_color_picker.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "game/scenes/customization_controller.h"
#include "game/scenes/menu_interface_controller.h"
#include "game/scenes/menu_panels.h"
#include "game/garage/buyable_item_widget.h"
#include "game/ui/ui_theme.h"

namespace Korvane::MenuPanels {
namespace {

using UiTheme::ButtonStyle;

// One list entry: swatch, name, price, the lock and the chosen mark.
Engine::GameObject* EntryTemplate(Engine::Scene& scene, Engine::GameObject* parent) {
    Engine::GameObject* entry = Place(scene, parent, "TuningEntry", {0.5f, 1}, {0, 0}, {500, 84});
    auto* background = UiTheme::AddPanel(entry, UiTheme::kSurface, 0.8f);
    auto* button = entry->AddComponent<Engine::Button>();
    // The background is the graphic the button uses to show its hover and pressed states.
    button->targetGraphic = Engine::Ref<Engine::Graphic>(background);
    auto* widget = entry->AddComponent<BuyableItemWidget>();
    widget->button = button;

    Engine::GameObject* chosen = Place(scene, entry, "Chosen", {0, 0.5f}, {0, 0}, {10, 84});
    // The decorations take no pointer hits, which leaves those to the button's background behind
    // them.
    UiTheme::AddPanel(chosen, UiTheme::kAccent, 0.2f)->raycastTarget = false;
    widget->choosedStuff = chosen;

    Engine::GameObject* swatch = Place(scene, entry, "Swatch", {0, 0.5f}, {26, 0}, {60, 60});
    auto* raw = swatch->AddComponent<Engine::RawImage>();
    raw->raycastTarget = false;
    widget->rawIcon = raw;
    // Icon has the same place and size as Swatch, so the two are alternatives for one slot; if
    // both were shown, they would overlap.
    Engine::GameObject* iconGo = Place(scene, entry, "Icon", {0, 0.5f}, {26, 0}, {60, 60});
    auto* icon = iconGo->AddComponent<Engine::Image>();
    icon->raycastTarget = false;
    icon->preserveAspect = true;
    widget->icon = icon;

    widget->nameLabel = Label(scene, entry, "Name", "", UiTheme::kBodySize, {0, 0.5f}, {108, 0}, {220, 60});
    Engine::Text* price = Label(scene, entry, "Price", "", UiTheme::kBodySize, {1, 0.5f}, {-74, 0}, {170, 60}, true);
    price->color = UiTheme::kCoin;
    widget->priceLabel = price;
    Engine::GameObject* locked = Place(scene, entry, "Locked", {1, 0.5f}, {-20, 0}, {40, 40});
    UiTheme::AddIcon(locked, Icon::Lock, UiTheme::kSecondary);
    widget->lockedStuff = locked;
    // Inactive, so the template does not appear as an entry of its own.
    entry->SetActive(false);
    return entry;
}

// A tab's list: entries stacked from the top.
Engine::GameObject* TabList(Engine::Scene& scene, Engine::GameObject* parent, const std::string& name, Engine::GameObject*& content) {
    Engine::GameObject* tab = Place(scene, parent, name, {0.5f, 1}, {0, -150}, {500, 560});
    // Handed back through the reference parameter, while the return value is the tab that encloses
    // it.
    content = Place(scene, tab, "Content", {0.5f, 1}, {0, 0}, {500, 560});
    auto* layout = content->AddComponent<Engine::LayoutGroup>();
    // With entries 84 high, six take 6 * 84 + 5 * 10 = 554 of the 560 available; a seventh would
    // run past the end.
    layout->spacing = 10.0f;
    return tab;
}

}  // namespace

CustomizationController* BuildCustomizationPanel(Engine::Scene& scene, Engine::GameObject* canvas, MenuInterfaceController& menu) {
    Engine::GameObject* panel = Place(scene, canvas, "Customisation", {0.5f, 0.5f}, {0, 0}, {1920, 1080});
    // Replaces the fixed 1920 by 1080 just given, so the panel follows the canvas's size.
    panel->GetComponent<Engine::RectTransform>()->Stretch();
    // Sits on the panel's root, so the controller's own game object is the one to show, hide or
    // test for being open.
    auto* customization = panel->AddComponent<CustomizationController>();

    Engine::GameObject* list = Place(scene, panel, "Tunings", {1, 0.5f}, {-60, -20}, {560, 740}, true);
    const char* names[] = {"PAINT", "SPECIAL", "WHEELS"};
    const char* objectNames[] = {"PaintTab", "SpecialTab", "WheelsTab"};
    // Pointers to members let the loop below assign three different fields. The arrays share one
    // index, so reordering one alone would put a caption on the wrong tab's button.
    Engine::Ref<Engine::Button> CustomizationController::*buttons[] = {&CustomizationController::paintButton,
                                                                       &CustomizationController::uniquePaintButton,
                                                                       &CustomizationController::wheelsButton};
    // The buttons land at x = -170, 0 and 170. Being 160 wide they leave gaps of 10 and span 500,
    // the width of the lists below.
    for (int i = 0; i < 3; ++i)
        customization->*buttons[i] =
            UiTheme::MakeButton(scene, list, std::string(objectNames[i]), names[i], ButtonStyle::Secondary, {0.5f, 1},
                                {-170.0f + 170.0f * i, -30}, {160, 84});

    // One variable serves all three calls, so each result has to be stored before the next call
    // overwrites it.
    Engine::GameObject* content = nullptr;
    customization->paintTab = TabList(scene, list, "Paints", content);
    customization->paintContent = content;
    customization->uniquePaintTab = TabList(scene, list, "SpecialPaints", content);
    customization->uniquePaintContent = content;
    // The scroll view is the tab object itself, not a child, so hiding one hides the other. The
    // same goes for the wheels.
    customization->uniquePaintScrollView = customization->uniquePaintTab;
    customization->wheelsTab = TabList(scene, list, "WheelSets", content);
    customization->wheelsContent = content;
    customization->wheelsScrollView = customization->wheelsTab;
    Engine::Text* future = Label(scene, list, "ComingSoon", "More special paints are on their way", UiTheme::kBodySize, {0.5f, 0.5f},
                                 {0, 0}, {480, 120});
    future->color = UiTheme::kSecondary;
    customization->futureUpgradesPanel = future->gameObject();
    // Parented to the list rather than to a tab's content, which keeps the template out of the
    // stacked layouts.
    customization->tuningElementTemplate = EntryTemplate(scene, list);

    // The whole panel shows and hides with the picker.
    Engine::GameObject* pickerPanel = Place(scene, panel, "ColourPicker", {0, 0.5f}, {60, -20}, {560, 520}, true);
    Label(scene, pickerPanel, "Title", "CUSTOM COLOUR", UiTheme::kCaptionSize, {0.5f, 1}, {0, -24}, {480, 40})->color = UiTheme::kSecondary;
    customization->colorPicker = Engine::HsvColorPicker::Create(pickerPanel, {40, 40, 40, 90});

    Engine::GameObject* confirm = Place(scene, panel, "Offer", {0.5f, 0}, {0, 60}, {700, 130}, true);
    Engine::Text* description = Label(scene, confirm, "Description", "", UiTheme::kLabelSize, {0, 0.5f}, {40, 0}, {360, 80}, true);
    customization->confirmPanel = confirm;
    customization->confirmDescriptionLabel = description;
    customization->confirmButton = UiTheme::MakeButton(scene, confirm, "Buy", "BUY", ButtonStyle::Coin, {1, 0.5f}, {-30, 0}, {240, 96});

    // The click handler keeps a Ref and looks the menu up at each click, doing nothing if it gets
    // null, instead of holding on to the raw address.
    Engine::Ref<MenuInterfaceController> garage(&menu);
    UiTheme::MakeButton(scene, panel, "Back", "BACK", ButtonStyle::Secondary, {0, 0}, {60, 60}, {300, 100}, Icon::ArrowLeft)->onClick +=
        [garage] { if (auto* m = garage.Get()) m->ExitCustomization(); };
    // The panel starts closed. GarageKeyboard judges by the active state whether the customisation
    // is open, so leaving it active would send Escape and the shoulder buttons here.
    panel->SetActive(false);
    return customization;
}

}  // namespace Korvane::MenuPanels
