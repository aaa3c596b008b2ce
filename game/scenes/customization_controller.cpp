/*
 * Runs the garage screen where a car's paints, unique paints and wheel sets are previewed, chosen
 * and bought. SetCar takes the item lists from the car's stats, locks or unlocks each item by the
 * car's record and builds the entries. A click marks the item as chosen, shows it on the car and
 * prepares the confirm button; a purchase unlocks the item, which the next LateUpdate notices and
 * applies. Lock and choice states are kept in the items themselves, and ExitCustomization reads
 * them back into the record, so SetCar must have run for the same car first.
 */
#include "game/scenes/customization_controller.h"

#include <algorithm>
#include <string>

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/hsv_color_picker.h"
#include "game/audio/sound_effects.h"
#include "game/content/tuning_content.h"
#include "game/profile/user_data.h"
#include "game/scenes/garage_buy.h"
#include "game/garage/buyable_item_widget.h"
#include "game/ui/funds_label.h"
#include "game/ui/ui_theme.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_controller_extensions.h"
#include "game/vehicle/car_stats.h"

namespace Korvane {
namespace {

// An item open by default counts as usable even while it is locked, because SetCar locks whatever
// the record does not list as bought.
bool Usable(const ITuning& item) { return item.IsOpen() || item.IsOpenByDefault(); }

// Accepts null, so optional parts of the screen can be left unset, and skips SetActive when the
// object's own flag already has the wanted value.
void Show(Engine::GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

// Converts the pointers to the common interface without copying the items: locking or choosing
// through the new list changes the same objects.
template <class T>
std::vector<std::shared_ptr<ITuning>> AsTunings(const std::vector<std::shared_ptr<T>>& items) {
    return {items.begin(), items.end()};
}

}  // namespace

void CustomizationController::Awake() {
    instance = this;
    Show(confirmPanel.Get(), false);
}

void CustomizationController::Start() {
    // The first display sets the funds without the animation; a purchase later passes false so
    // that the change is animated.
    UpdateFundsUI(true);
    SetCustomizationState(CustomizationState::Paint);
    if (auto* b = paintButton.Get()) b->onClick += [this] { SetCustomizationState(CustomizationState::Paint); };
    if (auto* b = uniquePaintButton.Get()) b->onClick += [this] { SetCustomizationState(CustomizationState::UniquePaint); };
    if (auto* b = wheelsButton.Get()) b->onClick += [this] { SetCustomizationState(CustomizationState::Wheels); };
    if (auto* picker = colorPicker.Get()) Show(picker->gameObject(), false);
}

void CustomizationController::SetCurrentCar(CarController* car) { currentCar = car; }

void CustomizationController::EnterCustomization(CarController* target) {
    currentCar = target;
    SetCar(target);
    ClearLastSelectedMaterial();
}

// Rebuilds the whole screen for one car. A null car leaves the three lists and their entries
// empty, and the car-dependent steps at the end are skipped.
void CustomizationController::SetCar(CarController* car) {
    currentCar = car;
    paints.clear();
    uniquePaints.clear();
    wheelSets.clear();
    if (car && car->Stats()) {
        paints = AsTunings(car->Stats()->PaintTuning());
        uniquePaints = AsTunings(car->Stats()->UniquePaintTuning());
        wheelSets = AsTunings(car->Stats()->WheelsTuning());
    }
    const auto record = car ? car->UserCarData() : nullptr;
    // Without a record everything is locked. With bought ids 5 and 9, item 5 is unlocked and item
    // 7 is locked, whatever state an earlier car or visit left in them.
    for (const auto* list : {&paints, &uniquePaints, &wheelSets})
        for (const auto& item : *list) {
            // Ids are narrowed to 16 bits here just as ExitCustomization narrows them when it
            // stores them, so both sides compare the same value.
            const uint16_t id = static_cast<uint16_t>(item->Id());
            const bool bought = record && std::find(record->BuyedTuningIds.begin(), record->BuyedTuningIds.end(), id) != record->BuyedTuningIds.end();
            bought ? item->Unlock() : item->Lock();
        }
    // FillList appends to the widgets and the watch list, so the old entries have to go before the
    // new ones are made.
    ClearLists();
    FillList(paintContent.Get(), paints);
    FillList(uniquePaintContent.Get(), uniquePaints);
    FillList(wheelsContent.Get(), wheelSets);
    if (!car) return;
    if (auto* picker = colorPicker.Get()) picker->SetColor(car->Color());
    // The car gets its own paint material and its current colour back; false keeps this from
    // counting as a new choice of colour.
    car->SetBaseMaterial(car->paintMaterial);
    car->SetColor(car->Color(), false);
    // The panel shown beside an almost empty unique paint list depends on the number of entries,
    // so the open tab is set up again after the refill.
    if (uniquePaintTab.Get() && state == CustomizationState::UniquePaint) SetCustomizationState(state);
}

// Entries are held by reference and may already be gone with their scene, hence the check before
// each Destroy. The watch list is emptied with them because it points into the same entries.
void CustomizationController::ClearLists() {
    watched.clear();
    for (const auto& entry : tuningWidgets)
        if (Engine::GameObject* go = entry.Get()) Engine::Object::Destroy(go);
    tuningWidgets.clear();
}

// Makes one entry per item from the template. Without a holder or a template no entries appear,
// but the items stay in their list and are still saved on leaving.
void CustomizationController::FillList(Engine::GameObject* content, const std::vector<std::shared_ptr<ITuning>>& items) {
    Engine::GameObject* templ = tuningElementTemplate.Get();
    if (!content || !templ) return;
    for (const auto& item : items) {
        Engine::GameObject* entry = Engine::Instantiate(templ);
        // Named after its item, so scripts and tests can pick one.
        entry->SetName(std::string(TuningIdName(item->Id())));
        entry->SetParent(content, false);
        entry->SetActive(true);
        auto* widget = entry->GetComponent<BuyableItemWidget>();
        if (widget) {
            if (auto* price = widget->PriceLabel()) price->text = std::to_string(item->Price()) + FundsLabel::kCoinSuffix;
            if (auto* name = widget->NameLabel()) name->text = item->Name();
            Engine::RawImage* raw = widget->RawIcon();
            Engine::Image* icon = widget->Icon();
            // The palette is tested before the plain paint: Preview treats it as a kind of paint,
            // so the later branch would otherwise catch it and show a single colour swatch.
            if (std::dynamic_pointer_cast<IPaletteTuning>(item)) {
                // The picker's hue strip says "any colour" better than an icon.
                Engine::HsvColorPicker* picker = colorPicker.Get();
                if (raw && picker && picker->hueImage) {
                    raw->texture = picker->hueImage->texture;
                    Show(raw->gameObject(), true);
                    if (icon) Show(icon->gameObject(), false);
                } else if (icon) {
                    icon->sprite = UiTheme::IconSprite(Icon::Settings);
                    Show(icon->gameObject(), true);
                }
            } else if (auto unique = std::dynamic_pointer_cast<IUniquePaintTuning>(item)) {
                if (raw) {
                    // A unique paint is pictured by its material's own texture and tint; without a
                    // material the picture falls back to no texture and white.
                    raw->texture = unique->Material() ? unique->Material()->mainTexture : nullptr;
                    raw->color = unique->Material() ? unique->Material()->color : Engine::Color::white();
                    Show(raw->gameObject(), true);
                }
                if (icon) Show(icon->gameObject(), false);
            } else if (auto paint = std::dynamic_pointer_cast<IPaintTuning>(item)) {
                if (raw) raw->color = paint->Color(), Show(raw->gameObject(), true);
                if (icon) Show(icon->gameObject(), false);
            } else {
                // No wheel pictures are drawn; a rim ring stands for the set.
                if (icon) icon->sprite = UiTheme::Ring(), icon->color = Engine::Color::white(), Show(icon->gameObject(), true);
                if (raw) Show(raw->gameObject(), false);
            }
            // The handler holds the item by shared pointer, so the item lives at least as long as
            // the button that can click it.
            if (auto* button = widget->Button()) button->onClick += [this, item] { ClickItem(item); };
        }
        // Both remembered states start empty, which differs from true and from false, so the first
        // Watch sets the locked and chosen marks of every new entry. An entry without a widget is
        // watched too, just with no marks to show.
        watched.push_back({item, widget ? widget->lockedStuff : nullptr, widget ? widget->choosedStuff : nullptr, {}, {}});
        tuningWidgets.emplace_back(entry);
    }
}

// Finds the list by the item's pointer, not its id, and returns a copy. An item that belongs to
// none of the three lists gives an empty result.
std::vector<std::shared_ptr<ITuning>> CustomizationController::ListOf(const std::shared_ptr<ITuning>& item) const {
    for (const auto* list : {&paints, &uniquePaints, &wheelSets})
        if (std::find(list->begin(), list->end(), item) != list->end()) return *list;
    return {};
}

// Choice is exclusive within one list: with ids 3, 4 and 5, clicking 4 sets 4 and clears 3 and 5,
// while the other two lists keep their choices. A locked item can be chosen too; it is then
// previewed and offered for sale.
void CustomizationController::ClickItem(const std::shared_ptr<ITuning>& item) {
    if (!item) return;
    for (const auto& other : ListOf(item)) other->SetChoosed(other->Id() == item->Id());
    Preview(item);
    SetBuyableItem(item.get(), {});
}

// Shows an item on the car at once, owned or not. The flag passed with the colour or the wheels
// tells the car whether to keep them or merely to display them.
void CustomizationController::Preview(const std::shared_ptr<ITuning>& item) {
    CarController* car = currentCar.Get();
    Engine::HsvColorPicker* picker = colorPicker.Get();
    const bool palette = static_cast<bool>(std::dynamic_pointer_cast<IPaletteTuning>(item));
    if (auto unique = std::dynamic_pointer_cast<IUniquePaintTuning>(item)) {
        if (!car) return;
        car->SetColor(Engine::Color::white(), item->IsOpen());
        car->SetBaseMaterial(unique->Material());
    } else if (auto paint = std::dynamic_pointer_cast<IPaintTuning>(item)) {
        // The picker belongs to the palette alone, so clicking any plain paint hides it again.
        if (picker) Show(picker->gameObject(), palette);
        if (!car) return;
        car->SetBaseMaterial(car->paintMaterial);
        if (palette && picker) {
            // The listener holds the item weakly so that the picker does not keep it alive after
            // the lists are rebuilt; once the item is gone, colour changes are ignored.
            std::weak_ptr<ITuning> weak = paint;
            // One listener, however often the palette is clicked.
            picker->onValueChanged.Clear();
            // Usability is asked at each colour change, not when the listener is made, so a
            // palette bought while the picker is open starts saving from the next change.
            picker->onValueChanged += [this, weak](Engine::Color value) {
                if (auto held = weak.lock()) SetPickerColor(value, Usable(*held));
            };
            SetPickerColor(picker->CurrentColor(), item->IsOpen());
        } else {
            // Without this the palette's listener would stay attached, and a later picker change
            // would paint over the plain colour.
            if (picker) picker->onValueChanged.Clear();
            car->SetColor(paint->Color(), Usable(*item));
        }
    } else if (auto wheels = std::dynamic_pointer_cast<IWheelTuning>(item)) {
        if (car) car->SetWheels(wheels, Usable(*item));
    }
}

// Makes an item the car's lasting choice, where Preview may only show it. SetPaintTuning and
// SetWheels leave the tuning that ExitCustomization later writes into the record.
void CustomizationController::Apply(const std::shared_ptr<ITuning>& item) {
    CarController* car = currentCar.Get();
    if (!car) return;
    if (auto unique = std::dynamic_pointer_cast<IUniquePaintTuning>(item)) {
        car->SetBaseMaterial(unique->Material());
        car->SetColor(Engine::Color::white(), true);
        car->SetPaintTuning(item);
    } else if (auto paint = std::dynamic_pointer_cast<IPaintTuning>(item)) {
        car->SetBaseMaterial(car->paintMaterial);
        const bool palette = static_cast<bool>(std::dynamic_pointer_cast<IPaletteTuning>(item));
        Engine::HsvColorPicker* picker = colorPicker.Get();
        // The palette has no fixed colour to apply, so it takes the one now set in the picker;
        // without a picker it falls back to the paint's own.
        car->SetColor(palette && picker ? picker->CurrentColor() : paint->Color(), true);
        car->SetPaintTuning(item);
    } else if (auto wheels = std::dynamic_pointer_cast<IWheelTuning>(item)) {
        car->SetWheels(wheels, true);
    }
}

void CustomizationController::LateUpdate() { Watch(); }

// Compares each item with what was last seen and touches the entry only on a difference. After a
// purchase, open goes from false to true, so the chosen item is applied and its lock mark
// disappears without the buying code knowing about entries.
void CustomizationController::Watch() {
    for (Watched& w : watched) {
        const bool open = w.item->IsOpen();
        if (w.open != open) {
            w.open = open;
            if (w.item->IsChoosed() && Usable(*w.item)) Apply(w.item);
            Show(w.lockedStuff.Get(), !Usable(*w.item));
        }
        const bool choosed = w.item->IsChoosed();
        if (w.choosed != choosed) {
            w.choosed = choosed;
            Show(w.choosedStuff.Get(), choosed);
        }
    }
}

// Shows or hides the offer and points the confirm button at this product. A null product changes
// nothing, so an earlier offer stays as it was.
void CustomizationController::SetBuyableItem(IBuyableProduct* product, std::function<void()> onSuccesCallback) {
    if (!product) return;
    if (product->IsOpen() || product->IsOpenByDefault()) {
        Show(confirmPanel.Get(), false);
    } else {
        if (auto* label = confirmDescriptionLabel.Get()) label->text = Engine::FormatComposite("Buy for {0}", product->Price());
        Show(confirmPanel.Get(), true);
    }
    Engine::Button* confirm = confirmButton.Get();
    if (!confirm) return;
    // The button is shared by all items: clicking A and then B without clearing would leave two
    // handlers, and one press would try to buy both.
    confirm->onClick.Clear();
    confirm->onClick += [this, product, onSuccesCallback] {
        GarageBuy(product, [this, product, onSuccesCallback] {
            // Unlocking comes first because the nested SetBuyableItem reads the open state to hide
            // the panel.
            product->Unlock();
            UpdateFundsUI(false);
            SetBuyableItem(product, {});
            if (auto* choosable = dynamic_cast<IChoosable*>(product)) choosable->SetChoosed(true);
            if (auto* effects = SoundEffects::Instance()) effects->Play("Unlock");
            if (onSuccesCallback) onSuccesCallback();
        });
    };
}

void CustomizationController::SetPickerColor(Engine::Color color, bool save) {
    if (CarController* car = currentCar.Get()) car->SetColor(color, save);
}

void CustomizationController::SetMaterial(const std::shared_ptr<Engine::Material>& material) {
    auto* effects = SoundEffects::Instance();
    // The index remembers the sound started for a material, so choosing another material or
    // leaving the screen can stop it.
    if (effects) effects->Stop(soundIndex);
    if (CarController* car = currentCar.Get()) car->SetBaseMaterial(material);
    lastSelectedMaterial = material;
    if (material && material->name == kSpecialMaterialName && effects) soundIndex = effects->Play("DAX KORBEL");
}

void CustomizationController::SetCustomizationState(CustomizationState newState) {
    // Leaving the paint tab closes the picker, but entering it does not open it; that takes a
    // click on the palette.
    if (auto* picker = colorPicker.Get(); picker && picker->gameObject()->activeSelf() && newState != CustomizationState::Paint)
        Show(picker->gameObject(), false);
    state = newState;
    auto tabs = [&](bool paint, bool unique, bool wheels) {
        Show(paintTab.Get(), paint);
        Show(uniquePaintTab.Get(), unique);
        Show(wheelsTab.Get(), wheels);
        for (auto [button, active] : {std::pair{paintButton.Get(), paint}, {uniquePaintButton.Get(), unique}, {wheelsButton.Get(), wheels}})
            if (button && button->targetGraphic) button->targetGraphic->color = active ? UiTheme::kAccent : UiTheme::kSurface;
    };
    switch (newState) {
        case CustomizationState::Wheels:
            tabs(false, false, true);
            Show(wheelsScrollView.Get(), true);
            Show(uniquePaintScrollView.Get(), false);
            Show(futureUpgradesPanel.Get(), false);
            break;
        case CustomizationState::UniquePaint: {
            tabs(false, true, false);
            Show(uniquePaintScrollView.Get(), true);
            Show(wheelsScrollView.Get(), false);
            const Engine::GameObject* content = uniquePaintContent.Get();
            // One entry or none, or no holder at all, brings up the panel; from two entries on it
            // stays hidden.
            Show(futureUpgradesPanel.Get(), !content || content->transform()->childCount() < 2);
            break;
        }
        case CustomizationState::Paint:
            tabs(true, false, false);
            Show(uniquePaintScrollView.Get(), false);
            Show(wheelsScrollView.Get(), false);
            Show(futureUpgradesPanel.Get(), false);
            break;
        // Only the panel is hidden here; the tabs, lists and button colours stay as the previous
        // state left them.
        case CustomizationState::None: Show(futureUpgradesPanel.Get(), false); break;
    }
}

// Writes the choices into the car's record, puts the car back to what it really has, and saves.
// The sound and the offer are ended even when there is no car or record to write to.
void CustomizationController::ExitCustomization() {
    CarController* car = currentCar.Get();
    if (auto* effects = SoundEffects::Instance()) effects->Stop(soundIndex);
    Show(confirmPanel.Get(), false);
    if (!car) return;
    const auto record = car->UserCarData();
    if (!record) return;
    // Stays unset unless SetMaterial ran since EnterCustomization, so a visit that set no material
    // keeps the recorded name.
    if (lastSelectedMaterial) record->baseMaterial = lastSelectedMaterial->name;
    // The bought ids are rebuilt from the items that are open now, so the lists must still belong
    // to this car. SetCurrentCar changes the car without refilling them.
    record->BuyedTuningIds.clear();
    for (const auto* list : {&paints, &uniquePaints, &wheelSets})
        for (const auto& item : *list)
            if (item->IsOpen()) record->BuyedTuningIds.push_back(static_cast<uint16_t>(item->Id()));
    const Engine::Color stored = car->Color();
    record->Color = {stored.r, stored.g, stored.b};
    // Zero stands for no tuning, here and for the wheels below.
    record->CurrentPaintTuning = car->CurrentPaintTuning() ? static_cast<uint16_t>(car->CurrentPaintTuning()->Id()) : 0;
    record->CurrentWheels = car->CurrentWheelTuning() ? static_cast<uint16_t>(car->CurrentWheelTuning()->Id()) : 0;

    // A locked item may still be on display as a preview, so the look is set again from the tuning
    // the car holds, with false because nothing new is chosen.
    if (auto unique = std::dynamic_pointer_cast<IUniquePaintTuning>(car->CurrentPaintTuning())) {
        car->SetBaseMaterial(unique->Material());
        car->SetColor(Engine::Color::white(), false);
    } else {
        car->SetBaseMaterial(car->paintMaterial);
        car->SetColor(car->Color(), false);
    }
    std::shared_ptr<IWheelTuning> wheels = car->CurrentWheelTuning();
    // A car that never had wheels chosen gets its default set back by id; if that id gives no
    // wheel set, the wheels are left as they are.
    if (!wheels && car->Stats())
        wheels = std::dynamic_pointer_cast<IWheelTuning>(CarControllerExtensions::GetTuningWithId(car, static_cast<uint16_t>(car->Stats()->defaultWheels)));
    if (wheels) car->SetWheels(wheels, false);

    auto& owned = UserData::UserCarDatas();
    // A car seen for the first time has no place in the owned list yet; the search keeps a second
    // visit from adding it twice. This has to happen before the save.
    if (std::find(owned.begin(), owned.end(), record) == owned.end()) owned.push_back(record);
    UserData::SaveState();
}

void CustomizationController::UpdateFundsUI(bool withoutAnimation) { FundsLabel::Update(fundsValueText.Get(), withoutAnimation); }

void CustomizationController::FundsWarning() { FundsLabel::Warning(fundsValueText.Get()); }

}  // namespace Korvane
