/*
 * Shows roads as buyable widgets and turns a press into either a purchase or a race start. Awake
 * settles the lock states from the profile and ties each button to its road's index. A press on a
 * locked road only tries to buy it; racing takes another press. For an open road the choices go to
 * StaticData before the scene load is requested.
 */
#include "game/garage/road_picker.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/garage/buy_controller.h"
#include "game/garage/buyable_item_widget.h"
#include "game/profile/user_data.h"
#include "game/shared/scene_load_request.h"
#include "game/shared/static_data.h"
#include "game/world/road_scriptable.h"

namespace Korvane {

void LoadRaceScene() { SceneLoadRequest::Load(ScenesId::Game, RoadPicker::kLoadDelay); }

void RoadPicker::ChooseRoadConfig(std::shared_ptr<const IRoadConfig> config) { StaticData::SetRoadConfig(std::move(config)); }

void RoadPicker::ChooseRoadSetup(std::shared_ptr<const IRoadSetup> setup) { StaticData::SetRoadSetup(std::move(setup)); }

void RoadPicker::ChooseTerrainType(int index) { StaticData::TerrainType = static_cast<Korvane::TerrainType>(index); }

void RoadPicker::ChooseRoad(int road) {
    StaticData::SetCurrentRoad(static_cast<RoadType>(road));
    Engine::Time::SetTimeScale(1.0f);
    LoadRaceScene();
}

void RoadPicker::DisableAllButtons() {
    for (auto& widget : itemWidgets)
        if (widget && widget->Button()) widget->Button()->interactable = false;
}

void RoadPicker::Awake() {
    // This is only logged: roads beyond the last widget still get their lock state, and
    // SetUpWidget returns early for them.
    if (itemWidgets.size() < roads.size())
        Engine::Log::Error("RoadPicker: " + std::to_string(roads.size()) + " roads but only " + std::to_string(itemWidgets.size()) +
                           " item widgets; every road needs a widget");
    const auto& unlocked = UserData::RoadsUnlocked;
    for (size_t i = 0; i < roads.size(); ++i) {
        RoadScriptable* road = roads[i].get();
        if (!road) continue;
        const size_t id = static_cast<size_t>(road->Id());
        // The road's id, not its display position, indexes the profile's list. A missing or short
        // list counts as not bought: with 3 entries, id 3 stays locked unless it is open by
        // default.
        const bool bought = unlocked && id < unlocked->size() && (*unlocked)[id] > 0;
        if (road->IsOpenByDefault() || bought)
            road->Unlock();
        else
            road->Lock();
        SetUpWidget(i);
    }
}

void RoadPicker::SetUpWidget(size_t index) {
    if (index >= itemWidgets.size() || !itemWidgets[index] || !roads[index]) return;
    BuyableItemWidget* widget = itemWidgets[index].Get();
    const RoadScriptable& road = *roads[index];
    if (auto* name = widget->NameLabel()) name->text = road.Name();
    if (auto* price = widget->PriceLabel()) price->text = std::to_string(road.Price());
    if (auto* lock = widget->LockedStuff()) lock->SetActive(!road.IsOpen() && !road.IsOpenByDefault());
    Engine::Button* button = widget->Button();
    if (!button) return;
    // This method runs again after a purchase; without clearing, one press would then reach
    // OnPressed twice.
    button->onClick.Clear();
    // Holds a Ref instead of a bare this, so a press that comes after the picker is gone does
    // nothing.
    button->onClick.Subscribe([self = Engine::Ref<RoadPicker>(this), index] {
        if (auto* picker = self.Get()) picker->OnPressed(index);
    });
}

void RoadPicker::OnPressed(size_t index) {
    if (index >= roads.size() || !roads[index]) return;
    std::shared_ptr<RoadScriptable> road = roads[index];
    if (!road->IsOpen()) {
        BuyController::Buy(road.get(), [self = Engine::Ref<RoadPicker>(this), index] {
            if (auto* picker = self.Get()) picker->SetUpWidget(index);
        });
        return;
    }
    ChooseRoadConfig(road->Config());
    ChooseRoadSetup(road->Setup());
    ChooseTerrainType(static_cast<int>(road->TerrainType()));
    // The load waits for kLoadDelay, so the buttons are switched off first to keep another road
    // from being pressed meanwhile.
    DisableAllButtons();
    ChooseRoad(static_cast<int>(road->Id()));
}

}  // namespace Korvane
