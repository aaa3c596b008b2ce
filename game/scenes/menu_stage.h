// The garage's stage: a round turntable floor under a key, a fill and a rim light, a dark gradient
// backdrop with a faint grid, and the cameras that show the car on it.
#pragma once

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine

namespace Korvane {

class DragAreaWidget;

struct MenuStage {
    Engine::GameObject* turntable = nullptr;
    Engine::GameObject* camera = nullptr;
};

// The garage camera turns with drags on `dragArea`.
MenuStage BuildMenuStage(Engine::Scene& scene, DragAreaWidget* dragArea);

}  // namespace Korvane
