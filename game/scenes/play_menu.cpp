/*
 * Builds the two-step play menu and runs it. Picking a mode card stores the mode and moves on to
 * the roads; each road card is wired to a BuyableItemWidget, and a RoadPicker on the roads' root
 * holds those widgets next to the road list. PlayMenu itself only switches between the two
 * containers, keeps the coin count current and flashes it when BuyController warns about funds.
 * The tree is put together while its root is inactive, so PlayMenu is enabled only after its
 * references are filled in. The menu's tweens ignore the game's time scale.
 */
#include "game/scenes/play_menu.h"

#include <array>
#include <cstdlib>
#include <string>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/content/road_content.h"
#include "game/content/scenery_postcards.h"
#include "game/flow/race_launcher.h"
#include "game/garage/buy_controller.h"
#include "game/garage/buyable_item_widget.h"
#include "game/garage/game_mode_picker.h"
#include "game/garage/road_picker.h"
#include "game/profile/game_modes_extensions.h"
#include "game/profile/user_data.h"
#include "game/shared/scene_load_request.h"
#include "game/ui/ui_theme.h"
#include "game/world/road_scriptable.h"

namespace Korvane {
namespace {

using Engine::Vector2;
using UiTheme::ButtonStyle;

constexpr float kSlideSeconds = 0.35f, kCardPopSeconds = 0.3f, kCardStagger = 0.06f;

Engine::RectTransform* Rect(Engine::GameObject* go) { return go->GetComponent<Engine::RectTransform>(); }

// A card is one big button: a rounded surface that darkens when pressed.
Engine::Button* MakeCard(Engine::Scene& scene, Engine::GameObject* parent, const std::string& name, Vector2 position, Vector2 size) {
    // The button tints the surface through targetGraphic, so whatever a caller adds on top of the
    // card keeps its own colour.
    Engine::GameObject* go = UiTheme::UiObject(scene, name, parent, {0.5f, 0.5f}, position, size);
    Engine::Image* surface = UiTheme::AddPanel(go, UiTheme::kSurface);
    auto* button = go->AddComponent<Engine::Button>();
    button->targetGraphic = Engine::Ref<Engine::Graphic>(surface);
    return button;
}

// Replays the entrance of a container's direct children in child order, 0.06 s apart: with three
// cards the delays are 0, 0.06 and 0.12 s, and the last one settles at 0.42 s. Child order is the
// order in which the builders created the cards.
void PopIn(Engine::GameObject* container) {
    Engine::Transform* t = container->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        Engine::Transform* card = t->GetChild(i);
        // A step can be shown again while its last entrance still runs. Without this the old tween
        // and the new one would both drive the scale.
        Engine::Tweens::Kill(card);
        card->SetLocalScale({0.85f, 0.85f, 1.0f});
        Engine::Tweens::Scale(card, 1.0f, kCardPopSeconds)
            .SetDelay(kCardStagger * static_cast<float>(i))
            .SetEase(Engine::Ease::OutBack)
            .SetUpdate(true);
    }
}

struct ModeCard {
    GameMode mode;
    const char* title;
    const char* text;
    Icon icon;
};

// The order here is the order on screen, left to right. BuildModes centres the row for exactly
// three cards, so adding or removing one means changing its x formula too.
constexpr std::array<ModeCard, 3> kModeCards{{
    {GameMode::FreeRoaming, "Free roaming", "Cruise as long as you like.\nA crash puts you back on the road.", Icon::SteeringWheel},
    {GameMode::NormalDrive, "Normal drive", "Score at speed, close calls\nand perfect shifts. One crash ends it.", Icon::Trophy},
    {GameMode::TimeAttack, "Time attack", "100 seconds on the clock.\nMake every one of them count.", Icon::Clock},
}};

const char* SceneryCaption(TerrainType terrain) {
    switch (terrain) {
        case TerrainType::desert: return "Desert highway";
        case TerrainType::farm: return "Farm lanes";
        case TerrainType::cityDay: return "Old town by day";
        case TerrainType::cityNight: return "City at night";
    }
    // Reached only by a value outside the four cases; the road card then shows no scenery line.
    return "";
}

void BuildModes(Engine::Scene& scene, Engine::GameObject* modes, PlayMenu* menu) {
    const Vector2 size{500, 560};
    for (size_t i = 0; i < kModeCards.size(); ++i) {
        const ModeCard& card = kModeCards[i];
        // The cards are 560 apart (500 wide plus a gap of 60), which gives x = -560, 0 and 560.
        const float x = (static_cast<float>(i) - 1.0f) * (size.x + 60.0f);
        // The object is named after the mode, and that name is part of the path by which the card
        // can be found.
        Engine::Button* button = MakeCard(scene, modes, std::string(ToString(card.mode)), {x, -30}, size);
        Engine::GameObject* go = button->gameObject();
        Engine::GameObject* disc = UiTheme::UiObject(scene, "Badge", go, {0.5f, 1}, {0, -150}, {180, 180});
        auto* badge = disc->AddComponent<Engine::Image>();
        badge->sprite = UiTheme::Disc();
        badge->color = UiTheme::kAccent;
        // The badge is decoration: it leaves the touch to the card under it.
        badge->raycastTarget = false;
        UiTheme::AddIcon(UiTheme::UiObject(scene, "Icon", disc, {0.5f, 0.5f}, {0, 0}, {110, 110}), card.icon, UiTheme::kText);
        UiTheme::AddLabel(UiTheme::UiObject(scene, "Title", go, {0.5f, 1}, {0, -290}, {460, 60}), card.title, UiTheme::kLabelSize, true);
        UiTheme::AddLabel(UiTheme::UiObject(scene, "Text", go, {0.5f, 1}, {0, -380}, {440, 100}), card.text, UiTheme::kCaptionSize, false,
                          UiTheme::kSecondary);
        // Read while building, so the card keeps showing the record as it stood then. Free roaming
        // shows a fixed line in place of a score.
        const int record = GameModesExtensions::GetRecord(card.mode);
        const std::string best = card.mode == GameMode::FreeRoaming ? "No score, no pressure" : "Best  " + std::to_string(record) + " <sprite=1>";
        UiTheme::AddLabel(UiTheme::UiObject(scene, "Best", go, {0.5f, 0}, {0, 60}, {440, 50}), best, UiTheme::kBodySize, true, UiTheme::kCoin);
        // The handler holds the menu through a Ref and checks it, so a press after the menu is
        // gone still stores the mode but shows nothing. The mode is stored first, so it is already
        // set when the road cards appear.
        button->onClick.Subscribe([target = Engine::Ref<PlayMenu>(menu), mode = card.mode] {
            GameModePicker::ChooseGameMode(static_cast<int>(mode));
            if (auto* m = target.Get()) m->ShowRoads();
        });
    }
}

void BuildRoads(Engine::Scene& scene, Engine::GameObject* roadsRoot) {
    const std::vector<std::shared_ptr<RoadScriptable>> roads = AllRoads();
    // Only logged: the build goes on, and the roads step comes up with no cards.
    if (roads.empty()) Engine::Log::Error("The play menu has no roads to offer: the road content is not built");
    auto* picker = roadsRoot->AddComponent<RoadPicker>();
    // The picker gets the same list the loop walks, and one widget is appended per road, so
    // itemWidgets[i] belongs to roads[i]. Skipping a road in the loop would break that pairing.
    picker->roads = roads;
    const Vector2 size{400, 580};
    const float gap = 40.0f;
    for (size_t i = 0; i < roads.size(); ++i) {
        const RoadScriptable& road = *roads[i];
        // Centres any number of cards 440 apart. With four roads the middle index is 1.5, so x
        // runs -660, -220, 220, 660; with one road it is 0. The casts to float matter, as
        // subtracting in size_t would wrap around for the cards left of the middle.
        const float x = (static_cast<float>(i) - (static_cast<float>(roads.size()) - 1.0f) / 2.0f) * (size.x + gap);
        Engine::Button* button = MakeCard(scene, roadsRoot, std::string(ToString(road.Id())), {x, -30}, size);
        Engine::GameObject* go = button->gameObject();
        auto* widget = go->AddComponent<BuyableItemWidget>();
        widget->button = button;

        // A 16:9 picture with a margin of 14 on each side: 400 - 28 = 372 wide and 372 * 9 / 16 =
        // 209.25 high, hung from its top edge.
        Engine::GameObject* picture = UiTheme::UiObject(scene, "Picture", go, {0.5f, 1}, {0, -14}, {size.x - 28, (size.x - 28) * 9.0f / 16.0f}, {0.5f, 1});
        auto* raw = picture->AddComponent<Engine::RawImage>();
        raw->texture = SceneryPostcard(road.TerrainType());
        raw->raycastTarget = false;
        widget->rawIcon = raw;

        widget->nameLabel = UiTheme::AddLabel(UiTheme::UiObject(scene, "Name", go, {0.5f, 1}, {0, -270}, {size.x - 40, 56}), road.Name(),
                                              UiTheme::kBodySize * 1.1f, true);
        UiTheme::AddLabel(UiTheme::UiObject(scene, "Scenery", go, {0.5f, 1}, {0, -316}, {size.x - 40, 36}), SceneryCaption(road.TerrainType()),
                          UiTheme::kCaptionSize, false, UiTheme::kSecondary);

        // Open roads show how to start; the lock strip covers it on a locked road.
        Engine::GameObject* drive = UiTheme::UiObject(scene, "Drive", go, {0.5f, 0}, {0, 70}, {size.x - 60, 90});
        UiTheme::AddPanel(drive, UiTheme::kAccent);
        UiTheme::AddIcon(UiTheme::UiObject(scene, "Icon", drive, {0, 0.5f}, {40, 0}, {50, 50}), Icon::Play);
        UiTheme::AddLabel(UiTheme::UiObject(scene, "Label", drive, {0.5f, 0.5f}, {20, 0}, {240, 60}), "Drive", UiTheme::kLabelSize, true);

        // Holds everything that marks a road as locked under one object, so the widget can deal
        // with it as a whole through lockedStuff.
        Engine::GameObject* locked = UiTheme::UiObject(scene, "Locked", go, {0.5f, 0.5f}, {0, 0}, size);
        // Same anchor, offset, size and pivot as the picture, so the veil covers it exactly.
        // Change the two together.
        Engine::GameObject* veil = UiTheme::UiObject(scene, "Veil", locked, {0.5f, 1}, {0, -14}, {size.x - 28, (size.x - 28) * 9.0f / 16.0f}, {0.5f, 1});
        veil->AddComponent<Engine::Image>()->color = Engine::Color{0.04f, 0.05f, 0.08f, 0.55f};
        UiTheme::AddIcon(UiTheme::UiObject(scene, "Lock", veil, {0.5f, 0.5f}, {0, 0}, {96, 96}), Icon::Lock);
        // Has the same rectangle as the Drive strip, 340 by 90, so it hides that strip completely.
        Engine::GameObject* price = UiTheme::UiObject(scene, "Price", locked, {0.5f, 0}, {0, 70}, {size.x - 60, 90});
        UiTheme::AddPanel(price, UiTheme::kCoin);
        // Left empty here; the widget receives the label through priceLabel.
        widget->priceLabel = UiTheme::AddLabel(UiTheme::UiObject(scene, "Value", price, {0.5f, 0.5f}, {-24, 0}, {240, 60}), "", UiTheme::kLabelSize,
                                               true, Engine::Color{0.10f, 0.08f, 0.04f, 1.0f}, Engine::TextAnchor::MiddleRight);
        UiTheme::AddIcon(UiTheme::UiObject(scene, "Coin", price, {0.5f, 0.5f}, {130, 0}, {56, 56}), Icon::Coin, Engine::Color{0.35f, 0.25f, 0.1f, 1.0f});
        // The overlay covers the whole card and must not take the touch meant for the card's
        // button, since a locked road is bought by pressing it. This has to come after the last
        // graphic is added under `locked`, or that one would be missed.
        for (Engine::Graphic* g : locked->GetComponentsInChildren<Engine::Graphic>(true)) g->raycastTarget = false;
        widget->lockedStuff = locked;
        picker->itemWidgets.emplace_back(widget);
    }
}

}  // namespace

// Each opening starts again at the mode cards, whichever step was showing when the menu closed.
// The listener captures `this`, so it is kept only while the menu is enabled; OnDisable is the
// other half.
void PlayMenu::OnEnable() {
    ShowModes();
    fundsWarnings = BuyController::OnFundsWarning.Listen([this](const IBuyableProduct&) { FlashCoins(); });
}

// Drops the listener, so a closed menu doesn't react to a funds warning.
void PlayMenu::OnDisable() { fundsWarnings.Reset(); }

// The balance is polled each frame, so a purchase shows up without the buying code having to tell
// the menu.
void PlayMenu::Update() {
    if (auto* label = coins.Get()) label->text = std::to_string(UserData::Funds());
}

// Also the first step after opening, called from OnEnable. The cards are activated before PopIn
// sets their starting scale and tweens.
void PlayMenu::ShowModes() {
    if (auto* t = title.Get()) t->text = "Choose a mode";
    if (auto* r = roads.Get()) r->SetActive(false);
    if (auto* m = modes.Get()) {
        m->SetActive(true);
        PopIn(m);
    }
}

void PlayMenu::ShowRoads() {
    if (auto* t = title.Get()) t->text = "Choose a road";
    if (auto* m = modes.Get()) m->SetActive(false);
    if (auto* r = roads.Get()) {
        r->SetActive(true);
        auto* rt = Rect(r);
        // Sets the row 240 to the right and lets it slide back to x = 0. The y is passed through
        // unchanged, since the tween takes a full position. The cards pop in at the same time, by
        // scale, so the two movements don't compete.
        rt->anchoredPosition.x = 240.0f;
        Engine::UiTweens::AnchorPos(rt, {0.0f, rt->anchoredPosition.y}, kSlideSeconds).SetEase(Engine::Ease::OutExpo).SetUpdate(true);
        PopIn(r);
    }
}

void PlayMenu::Back() {
    // Tests the roads container itself instead of keeping a separate step variable, so the answer
    // can't drift from what is shown. With no roads container the menu simply closes.
    if (roads && roads->activeSelf())
        ShowModes();
    else
        gameObject()->SetActive(false);
}

void PlayMenu::FlashCoins() {
    Engine::Text* label = coins.Get();
    if (!label) return;
    // The colour tween belongs to the label and the scale tween to its transform, so each is
    // killed on its own target. Repeated warnings then restart the flash instead of stacking up.
    Engine::Tweens::Kill(label);
    label->color = UiTheme::kText;
    // Two yoyo loops go out and back: 0.4 s for the colour here, 0.3 s for the scale below.
    Engine::UiTweens::ColorTo(label, UiTheme::kDanger, 0.2f).SetLoops(2, Engine::LoopType::Yoyo).SetUpdate(true);
    Engine::Transform* t = label->transform();
    Engine::Tweens::Kill(t);
    // The yoyo returns to the scale it started from. Without this reset, a flash cut off at 1.07
    // would leave the label at 1.07 for good.
    t->SetLocalScale(Engine::Vector3::one());
    Engine::Tweens::Scale(t, 1.1f, 0.15f).SetLoops(2, Engine::LoopType::Yoyo).SetUpdate(true);
}

Engine::GameObject* BuildPlayMenu(Engine::Scene& scene, Engine::GameObject* canvas) {
    Engine::GameObject* root = UiTheme::UiObject(scene, "PlayMenu", canvas);
    // Kept inactive until the tree is complete. Otherwise OnEnable would run as soon as PlayMenu
    // is added, with title, modes, roads and coins still unset, and ShowModes would skip them all.
    root->SetActive(false);
    Rect(root)->Stretch();
    root->AddComponent<Engine::Image>()->color = Engine::Color{0.05f, 0.06f, 0.09f, 0.96f};
    Engine::GameObject* glow = UiTheme::UiObject(scene, "Glow", root);
    Rect(glow)->Stretch(0, 0, 0, 540);
    auto* glowImage = glow->AddComponent<Engine::Image>();
    glowImage->sprite = UiTheme::Gradient();
    glowImage->color = Engine::Color{UiTheme::kAccent.r, UiTheme::kAccent.g, UiTheme::kAccent.b, 0.10f};
    glowImage->raycastTarget = false;

    auto* menu = root->AddComponent<PlayMenu>();
    // The text is empty because ShowModes and ShowRoads write it.
    menu->title = UiTheme::AddLabel(UiTheme::UiObject(scene, "Title", root, {0.5f, 1}, {0, -90}, {1000, 90}), "", UiTheme::kTitleSize, true);

    Engine::Button* back = UiTheme::MakeButton(scene, root, "Back", "", ButtonStyle::Round, {0, 1}, {55, -35}, {110, 110}, Icon::ArrowLeft);
    back->onClick.Subscribe([target = Engine::Ref<PlayMenu>(menu)] {
        if (auto* m = target.Get()) m->Back();
    });

    Engine::GameObject* coinPanel = UiTheme::UiObject(scene, "Coins", root, {1, 1}, {-60, -90}, {340, 96}, {1, 0.5f});
    UiTheme::AddPanel(coinPanel);
    UiTheme::AddIcon(UiTheme::UiObject(scene, "Coin", coinPanel, {0, 0.5f}, {56, 0}, {60, 60}), Icon::Coin, Engine::Color::white());
    menu->coins = UiTheme::AddLabel(UiTheme::UiObject(scene, "Value", coinPanel, {1, 0.5f}, {-30, 0}, {220, 70}, {1, 0.5f}), "", UiTheme::kLabelSize,
                                    true, UiTheme::kCoin, Engine::TextAnchor::MiddleRight);

    Engine::GameObject* modes = UiTheme::UiObject(scene, "Modes", root);
    Rect(modes)->Stretch();
    menu->modes = modes;
    BuildModes(scene, modes, menu);

    Engine::GameObject* roads = UiTheme::UiObject(scene, "Roads", root);
    Rect(roads)->Stretch();
    // Must come before BuildRoads adds the picker to this object.
    roads->SetActive(false);
    menu->roads = roads;
    // The picker wakes, reading the unlocks, when the roads are first shown.
    BuildRoads(scene, roads);

    // Enables PlayMenu for the first time: OnEnable shows the modes and starts listening for funds
    // warnings.
    root->SetActive(true);
    return root;
}

}  // namespace Korvane
