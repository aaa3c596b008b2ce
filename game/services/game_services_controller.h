// The online game service as the game sees it: sign-in, the score leaderboard, achievements and the
// player's rank, over the local service. One per application; it survives scene loads.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/services/local_game_service.h"

namespace Korvane {

class GameServicesController final : public Engine::Behaviour {
    ENGINE_COMPONENT(GameServicesController)
public:
    static GameServicesController* Instance() { return instance.Get(); }
    // Raised when a sign-in attempt ends, whatever its answer.
    static inline Engine::Event<SignInStatus> OnSignInEnded;

    std::string scoreLeaderbordId = "korvane.leaderboard.score";
    std::string speedAchievementId = "korvane.achievement.speed";
    GameServiceSettings settings;
    // How the player is told of a failed sign-in: message, inverted colours, seconds.
    std::function<void(const std::string&, bool, float)> notify;

    // True after a successful sign-in; never set back.
    bool IsAuthenticated() const { return isAuthenticated; }
    bool SignInPending() const { return attempting; }
    // Starts the sign-in; called once by the start-up sequence.
    void Initialize();
    void RetrySignIn();
    // Does nothing while not signed in.
    void PostScore(int64_t value);
    void UnlockAchievement(const std::string& achievementId);
    // Our own screens over the race or the garage; nothing opens while not signed in.
    void ShowLeaderboardsUI();
    void ShowAchievementsUI();
    // The player's place on the score leaderboard; empty while not signed in or without a score.
    std::optional<int> GetLeaderboardPosition() const;

    // What the screens list.
    std::vector<LeaderboardEntry> LeaderboardScores() const;
    bool IsUnlocked(const std::string& achievementId) const;

    // The text a sign-in answer shows; empty for a success.
    static std::string SignInMessage(const std::string& displayName, SignInStatus status);

    const std::vector<int64_t>& PostedScores() const { return postedScores; }
    const std::vector<std::string>& UnlockedAchievements() const { return unlockedAchievements; }

    void Awake() override;
    void Update() override;

private:
    void Answer(SignInStatus status);
    LocalGameService& Service() const;

    static inline Engine::Ref<GameServicesController> instance;
    bool isAuthenticated = false;
    bool initialized = false;
    bool attempting = false;
    // Empty: this attempt is never answered.
    std::optional<SignInStatus> pendingAnswer;
    double answerAt = 0.0;
    // Opened on first use, once the data folder is known.
    mutable std::optional<LocalGameService> service;
    std::vector<int64_t> postedScores;
    std::vector<std::string> unlockedAchievements;
};

}  // namespace Korvane
