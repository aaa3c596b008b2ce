// The results screen, loaded on top of the frozen race when it ends.
#pragma once

namespace Engine {
class Scene;
}

namespace Korvane {

// Builds the "End Scene": its canvas "EndCanvas" with the panel "Results", whose buttons are "Replay",
// "Garage", "DoubleCoins" and "WatchReplay" (the last only when a replay viewer is connected).
void BuildEndScene(Engine::Scene& scene);

}  // namespace Korvane
