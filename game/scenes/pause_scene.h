// The pause screen, opened over the race: a dimmed race under a centred panel with Resume, Replay, Garage
// and the music and sound switches.
#pragma once

namespace Engine {
class Scene;
}

namespace Korvane {

// "PauseScreen/Panel/Resume", ".../Replay", ".../Garage", ".../Music", ".../Sound", and ".../Leaderboard" and
// ".../Achievements", which open the game service's screens over it.
void BuildPauseScene(Engine::Scene& scene);

}  // namespace Korvane
