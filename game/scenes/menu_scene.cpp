/*
 * Assembles the garage scene from its content, stage, canvas and controllers, and opens the replay
 * list and the play menu over it. BuildMenuScene is the entry point: it readies the car catalogue,
 * removes left-over cars, then creates the interface in an order that decides both what covers
 * what and which references already exist. The smaller functions act on the same canvas and find
 * their earlier overlays by object name, so the names "Replays" and "PlayMenu" matter.
 */
#include "game/scenes/menu_scene.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/resources/remote_assets.h"
#include "engine/storage/data_folder.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/content/assets_folder.h"
#include "game/flow/race_launcher.h"
#include "game/garage/cars_collection.h"
#include "game/replay/replay_list.h"
#include "game/scenes/customization_controller.h"
#include "game/scenes/garage_keyboard.h"
#include "game/scenes/menu_interface_controller.h"
#include "game/scenes/menu_panels.h"
#include "game/scenes/menu_stage.h"
#include "game/scenes/showroom_controller.h"
#include "game/scenes/upgrade_controller.h"
#include "game/scenes/play_menu.h"
#include "game/shared/static_data.h"
#include "game/ui/drag_area_widget.h"
#include "game/ui/ui_theme.h"
#include "game/vehicle/car_controller.h"

namespace Korvane {
namespace {

using UiTheme::ButtonStyle;

// The cars of the remote asset service join the catalogue once per catalogue.
void LoadRemoteCars() {
    // Remembers the catalogue itself and not just a flag, so a catalogue created later is loaded
    // again while a second visit to the garage with the same one is skipped.
    static Engine::Ref<CarsCollection> loadedInto;
    CarsCollection* catalogue = CarsCollection::Instance();
    if (!catalogue || loadedInto.Get() == catalogue) return;
    // Set before the load, so the load is attempted once for this catalogue whatever its outcome.
    loadedInto = catalogue;
    // A folder that has been chosen earlier is kept; the default applies only when none is set.
    if (Engine::RemoteAssets::CatalogFolder().empty()) Engine::RemoteAssets::SetCatalogFolder(AssetsFolder() + "/remote");
    catalogue->LoadRemoteData();
}

// A car brought back from a race keeps itself across scenes; the showroom shows a fresh one.
void RemoveCarsFromEarlierScenes() {
    // Only cars at the root of the hierarchy are removed; one that hangs under a parent is left
    // alone.
    for (CarController* car : Engine::FindObjectsOfType<CarController>())
        if (!car->transform()->parent()) Engine::Object::Destroy(car->gameObject());
}

// The kept races over the garage, each with its Watch button; rebuilt at each opening, so it lists the
// latest races.
void OpenReplays(Engine::Scene& scene, Engine::GameObject* canvas) {
    // An overlay that is still open is destroyed first, so opening the list again does not stack a
    // second one.
    if (Engine::Transform* open = canvas->transform()->Find("Replays")) Engine::Object::Destroy(open->gameObject());
    Engine::GameObject* dim = MenuPanels::Place(scene, canvas, "Replays", {0.5f, 0.5f}, {0, 0}, {1920, 1080});
    // The overlay's image covers the whole canvas, so touches beside the panel do not reach the
    // garage.
    dim->GetComponent<Engine::RectTransform>()->Stretch();
    dim->AddComponent<Engine::Image>()->color = Engine::Color{0.02f, 0.03f, 0.06f, 0.6f};
    Engine::GameObject* panel = MenuPanels::Place(scene, dim, "Panel", {0.5f, 0.5f}, {0, -20}, {1100, 820}, true);
    MenuPanels::Label(scene, panel, "Title", "Replays", UiTheme::kTitleSize, {0.5f, 1}, {0, -60}, {700, 90}, true);
    Engine::GameObject* list = MenuPanels::Place(scene, panel, "List", {0.5f, 0.5f}, {0, -50}, {1020, 620});
    BuildReplayList(scene, list, Engine::PersistentDataPath());
    const Engine::Ref<Engine::GameObject> self(dim);
    UiTheme::MakeButton(scene, panel, "Close", "", ButtonStyle::Round, {1, 1}, {-48, -48}, {84, 84}, Icon::ArrowLeft)->onClick +=
        [self] { if (auto* go = self.Get()) Engine::Object::Destroy(go); };
}

// Creates the buttons along the top and the coin balance. The balance label is stored in
// menu.fundsValueText, which BuildMenuScene then hands on to the other controllers, so this has to
// run before that step.
void BuildTopBar(Engine::Scene& scene, Engine::GameObject* canvas, MenuInterfaceController& menu) {
    Engine::Ref<MenuInterfaceController> garage(&menu);
    UiTheme::MakeButton(scene, canvas, "SettingsButton", "", ButtonStyle::Round, {0, 1}, {50, -50}, {110, 110}, Icon::Settings)->onClick +=
        [garage] { if (auto* m = garage.Get()) m->ShowSettings(true); };
    UiTheme::MakeButton(scene, canvas, "PrizeWheel", "PRIZE WHEEL", ButtonStyle::Secondary, {0, 1}, {190, -50}, {440, 110}, Icon::Trophy)
        ->onClick += [garage] { if (auto* m = garage.Get()) m->WheelSpin(); };

    // The callback keeps the scene by reference and the canvas as a raw pointer, so both must
    // outlive the button, which sits on that same canvas.
    UiTheme::MakeButton(scene, canvas, "ReplaysButton", "REPLAYS", ButtonStyle::Secondary, {0, 1}, {650, -50}, {380, 110}, Icon::Replay)
        ->onClick += [&scene, canvas] { OpenReplays(scene, canvas); };

    Engine::GameObject* coins = MenuPanels::Place(scene, canvas, "Coins", {1, 1}, {-50, -50}, {420, 110}, true);
    Engine::Text* funds = MenuPanels::Label(scene, coins, "Balance", "0 <sprite=0>", 52, {1, 0.5f}, {-36, 0}, {360, 90}, true);
    funds->color = UiTheme::kCoin;
    menu.fundsValueText = funds;
}

}  // namespace

// Does nothing without a canvas or a scene. An existing menu is shown again and sent back to its
// mode choice, so a half-made selection from the last visit does not remain on screen.
void RaceFromGarage(Engine::GameObject* canvas) {
    if (!canvas || !canvas->scene()) return;
    // Built on first use, shown again after its Back button hid it.
    if (Engine::Transform* built = canvas->transform()->Find("PlayMenu")) {
        built->gameObject()->SetActive(true);
        if (auto* menu = built->gameObject()->GetComponent<PlayMenu>()) menu->ShowModes();
        return;
    }
    BuildPlayMenu(*canvas->scene(), canvas);
}

void BuildMenuScene(Engine::Scene& scene) {
    if (!CarsCollection::Instance()) {
        // A failure is logged and the build goes on, so the garage still opens with its menus.
        if (std::string error; !PrepareGameContent(error)) Engine::Log::Error("The garage has no cars to show: " + error);
    }
    // Runs before the showroom controller exists, because the search covers every car and would
    // also catch a fresh one standing at the root.
    RemoveCarsFromEarlierScenes();
    LoadRemoteCars();
    // HideShowroomPanel reads this flag, and while it is true that call shows the showroom panel.
    StaticData::IsLaunched = true;

    Engine::GameObject* canvas = UiTheme::MakeCanvas(scene, "GarageUI", 0)->gameObject();
    // First on the canvas, so every panel and button above it takes its touches first.
    Engine::GameObject* dragGo = MenuPanels::Place(scene, canvas, "DragArea", {0.5f, 0.5f}, {0, 0}, {1920, 1080});
    dragGo->GetComponent<Engine::RectTransform>()->Stretch();
    // Fully transparent, but still a graphic that can be hit, which is what lets the empty area
    // receive drags.
    dragGo->AddComponent<Engine::Image>()->color = {0, 0, 0, 0};
    auto* dragArea = dragGo->AddComponent<DragAreaWidget>();

    const MenuStage stage = BuildMenuStage(scene, dragArea);
    (void)stage;

    auto* menu = canvas->AddComponent<MenuInterfaceController>();
    menu->mainPanel = MenuPanels::Place(scene, canvas, "Main", {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto* showroom = Engine::GameObject::Create("Showroom Controller", &scene)->AddComponent<ShowroomController>();
    showroom->menuInterfaceController = menu;
    // The height equals the turntable's top in the stage, so the two values have to change
    // together.
    showroom->stagePosition = {0.0f, 0.07f, 0.0f};
    menu->showroom = showroom;

    MenuPanels::BuildShowroomPanel(scene, canvas, *menu, *showroom);
    menu->upgradePanel = MenuPanels::BuildUpgradePanel(scene, canvas, *menu);
    menu->customizationPanel = MenuPanels::BuildCustomizationPanel(scene, canvas, *menu);
    // Comes after the panels, so its buttons lie above them. The balance label exists only from
    // here on, which is why the two panels receive it in the following lines.
    BuildTopBar(scene, canvas, *menu);
    menu->upgradePanel->fundsValueText = menu->fundsValueText;
    menu->customizationPanel->fundsValueText = menu->fundsValueText;
    // Built after the top bar, so that its dimming overlay covers those buttons as well.
    menu->settingsPanel = MenuPanels::BuildSettingsPanel(scene, canvas, *menu);
    canvas->AddComponent<GarageKeyboard>()->menu = menu;
}

}  // namespace Korvane
