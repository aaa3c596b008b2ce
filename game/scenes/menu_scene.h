// The garage scene: the car on its stage, the showroom, the upgrade, customisation and settings panels.
#pragma once

#include <functional>

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine

namespace Korvane {

struct MenuScene {
    // Opens the play menu (mode and road) on the garage's canvas. While empty, the Race button starts a race
    // with the current mode and road straight away.
    static inline std::function<void(Engine::Scene&, Engine::GameObject* canvas)> openPlayMenu;
};

void BuildMenuScene(Engine::Scene& scene);

// Into the race with the current mode and road, the displayed car travelling along.
void StartRaceFromGarage();
// The Race button: the play menu on the garage's canvas when there is one, else straight into the race.
void RaceFromGarage(Engine::GameObject* canvas);

}  // namespace Korvane
