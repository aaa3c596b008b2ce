// The traffic models from designer data (assets/traffic.json), and the spawner of the race scene.
#pragma once

namespace Engine {
class Scene;
}

namespace Korvane {

// Registers one "AI Cars Collection/<name>" template per model and colour: a car template whose controller
// is marked for traffic, which the spawner strips when it pools the car. Registering again replaces them.
// Bad data is logged with what to fix; the models that can be built still are.
void BuildTrafficContent();

// Adds the traffic spawner to the race scene being built, unless the scene already has one.
void AddTrafficToGameScene(Engine::Scene& scene);

}  // namespace Korvane
