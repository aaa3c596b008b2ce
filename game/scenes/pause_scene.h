// The pause screen, opened over the race: a dimmed race under a centred panel with Resume, Replay, Garage
// and the music and sound switches.
#pragma once

namespace Engine {
class Scene;
}

namespace Korvane {

// "PauseScreen/Panel/Resume", ".../Replay", ".../Garage", ".../Music", ".../Sound".
void BuildPauseScene(Engine::Scene& scene);

}  // namespace Korvane
