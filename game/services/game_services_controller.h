// The online game service we stand in for: sign-in, the score leaderboard and achievements.
// One per application; it survives scene loads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Korvane {

class GameServicesController final : public Engine::Behaviour {
    ENGINE_COMPONENT(GameServicesController)
public:
    static GameServicesController* Instance() { return instance.Get(); }

    std::string scoreLeaderbordId = "korvane.leaderboard.score";
    std::string speedAchievementId = "korvane.achievement.speed";

    // True after a successful sign-in; never set back.
    bool IsAuthenticated() const { return isAuthenticated; }
    // Starts the sign-in; called once by the start-up sequence.
    void Initialize();
    void RetrySignIn();
    // Does nothing while not signed in.
    void PostScore(int64_t value);
    void UnlockAchievement(const std::string& achievementId);
    std::optional<int> GetLeaderboardPosition() const;

    const std::vector<int64_t>& PostedScores() const { return postedScores; }
    const std::vector<std::string>& UnlockedAchievements() const { return unlockedAchievements; }

    void Awake() override;

private:
    static inline Engine::Ref<GameServicesController> instance;
    bool isAuthenticated = false;
    std::vector<int64_t> postedScores;
    std::vector<std::string> unlockedAchievements;
};

}  // namespace Korvane
