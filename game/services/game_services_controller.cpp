#include "game/services/game_services_controller.h"

#include <algorithm>

namespace Korvane {

void GameServicesController::Awake() { instance = this; }

void GameServicesController::Initialize() { RetrySignIn(); }

void GameServicesController::RetrySignIn() { isAuthenticated = true; }

void GameServicesController::PostScore(int64_t value) {
    if (!isAuthenticated) return;
    postedScores.push_back(value);
}

void GameServicesController::UnlockAchievement(const std::string& achievementId) {
    if (!isAuthenticated) return;
    if (std::find(unlockedAchievements.begin(), unlockedAchievements.end(), achievementId) == unlockedAchievements.end())
        unlockedAchievements.push_back(achievementId);
}

std::optional<int> GameServicesController::GetLeaderboardPosition() const {
    if (!isAuthenticated || postedScores.empty()) return std::nullopt;
    return 1;
}

}  // namespace Korvane
