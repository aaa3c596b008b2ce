// The start scene: the game's title over a road at dusk, a thin progress line while the game service
// signs in, then on to the garage.
#pragma once

namespace Engine {
class Scene;
}

namespace Korvane {

// "StartScreen/Backdrop", ".../Title", ".../Progress/Fill", ".../Status".
void BuildLoadingScene(Engine::Scene& scene);

}  // namespace Korvane
