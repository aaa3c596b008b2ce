// The play menu the garage opens from its Race button: mode cards, then road cards with a picture of each
// road's scenery, price and lock on the locked ones. A locked road is bought with coins; an open one starts
// the race in the chosen mode.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/reset_on_copy.h"

namespace Engine {
class GameObject;
class Scene;
class Text;
}  // namespace Engine

namespace Korvane {

// Run-time state of PlayMenu; a copy starts afresh.
struct PlayMenuState {
    Engine::Subscription fundsWarnings;
};

// The menu's two steps and its coin balance.
class PlayMenu final : public Engine::Behaviour, private Engine::ResetOnCopy<PlayMenuState> {
    ENGINE_COMPONENT(PlayMenu)
public:
    Engine::Ref<Engine::GameObject> modes, roads;
    Engine::Ref<Engine::Text> title, coins;

    void ShowModes();
    void ShowRoads();
    // The back button: roads go back to the modes, the modes close the menu.
    void Back();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void FlashCoins();
};

// Builds the menu under `canvas` as "PlayMenu", shown. Paths: "PlayMenu/Back", "PlayMenu/Coins/Value",
// "PlayMenu/Modes/<GameMode>", "PlayMenu/Roads/<RoadType>" (each a button). Roads come from the road content
// (BuildRoadContent must have run).
Engine::GameObject* BuildPlayMenu(Engine::Scene& scene, Engine::GameObject* canvas);

}  // namespace Korvane
