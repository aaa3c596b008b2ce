// The garage scene: the car on its stage, the showroom, the upgrade, customisation and settings panels.
#pragma once

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine

namespace Korvane {

void BuildMenuScene(Engine::Scene& scene);

// The Race button: the play menu (mode, then road) over the garage's canvas.
void RaceFromGarage(Engine::GameObject* canvas);

}  // namespace Korvane
