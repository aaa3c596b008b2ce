// The race scene: the race controller and every race subsystem it brings up, the HUD and the camera rig.
#pragma once

namespace Engine {
class Scene;
}

namespace Korvane {

void BuildGameScene(Engine::Scene& scene);

}  // namespace Korvane
