// The game service's own screens, over whatever is open: the score leaderboard and the achievements, each
// a theme panel with a scrolling list and a close button. GameServicesController opens them.
#pragma once

namespace Engine {
class Scene;
}

namespace Korvane {

// "LeaderboardScreen/Panel/List/Content/Row N" and ".../Close".
void BuildLeaderboardScene(Engine::Scene& scene);
// "AchievementsScreen/Panel/List/Content/Row N" and ".../Close".
void BuildAchievementsScene(Engine::Scene& scene);

}  // namespace Korvane
