// The roads of the play menu as buyable items: a locked road is bought with coins, an open one is picked
// and the race loads on it. What is picked reaches the race only through StaticData.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/shared/game_types.h"

namespace Korvane {

class BuyableItemWidget;
class IRoadConfig;
class IRoadSetup;
class RoadScriptable;

class RoadPicker final : public Engine::Behaviour {
    ENGINE_COMPONENT(RoadPicker)
public:
    static constexpr float kLoadDelay = 0.5f;

    // In display order; itemWidgets[i] shows roads[i].
    std::vector<std::shared_ptr<RoadScriptable>> roads;
    std::vector<Engine::Ref<BuyableItemWidget>> itemWidgets;

    static void ChooseRoadConfig(std::shared_ptr<const IRoadConfig> config);
    static void ChooseRoadSetup(std::shared_ptr<const IRoadSetup> setup);
    static void ChooseTerrainType(int index);
    // Stores the road, sets the time scale to 1 and loads the race.
    static void ChooseRoad(int road);
    void DisableAllButtons();

    // Reads every road's unlock state and sets its widget up.
    void Awake() override;

private:
    void SetUpWidget(size_t index);
    void OnPressed(size_t index);
};

// Loads the race scene the way the pickers do: single scene, after kLoadDelay.
void LoadRaceScene();

}  // namespace Korvane
