// The online game service we stand in for, kept on this machine: a sign-in whose answer designer data
// chooses, one score leaderboard with a few rival drivers, and achievements, saved in the data folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Korvane {

enum class SignInStatus {
    Success,
    UiSignInRequired,
    DeveloperError,
    NetworkError,
    InternalError,
    Canceled,
    AlreadyInProgress,
    Failed,
    NotAuthenticated,
};

const char* SignInStatusName(SignInStatus status);
std::optional<SignInStatus> ParseSignInStatus(std::string_view name);
// The status names, and the word for a service that never answers, for messages.
std::string SignInChoices();
inline constexpr const char* kNeverAnswers = "NeverAnswers";

struct AchievementInfo {
    std::string id;
    std::string title;
    std::string description;
};

struct LeaderboardEntry {
    std::string name;
    int64_t score = 0;
    bool isPlayer = false;
};

struct GameServiceSettings {
    // What the player reads where the service names itself.
    std::string displayName = "Korvane Circuit";
    // The answer of the first sign-in and of retries; empty: the service never answers.
    std::optional<SignInStatus> signIn = SignInStatus::Success;
    std::optional<SignInStatus> retrySignIn = SignInStatus::Success;
    // Seconds of real time the service takes to answer.
    float signInDelaySeconds = 0.5f;
    // The longest the start waits for the answer.
    float signInTimeoutSeconds = 10.0f;
    std::string playerName = "You";
    std::vector<LeaderboardEntry> rivals;
    std::vector<AchievementInfo> achievements;
};

// Reads the "gameService" member of services.json; a bad field is logged and keeps its default.
GameServiceSettings ParseGameServiceSettings(const nlohmann::json& gameService);

// The leaderboard and achievements file, written atomically on every change.
class LocalGameService {
public:
    LocalGameService() = default;
    // A damaged file is kept aside and the service starts empty.
    explicit LocalGameService(std::string file);

    const std::string& File() const { return file_; }
    // The player's best is kept; false when the file could not be written.
    bool ReportScore(const std::string& leaderboardId, int64_t score);
    bool ReportAchievement(const std::string& achievementId);
    bool IsUnlocked(const std::string& achievementId) const;
    std::optional<int64_t> PlayerBest(const std::string& leaderboardId) const;
    // The rivals and the player's best, highest first.
    std::vector<LeaderboardEntry> Scores(const std::string& leaderboardId, const GameServiceSettings& settings) const;
    // 1 for the top; empty until the player has a score there.
    std::optional<int> PlayerRank(const std::string& leaderboardId, const GameServiceSettings& settings) const;

    static constexpr const char* kFileName = "game_service.json";

private:
    bool Save();
    std::string file_;
    nlohmann::json data_ = nlohmann::json::object();
};

}  // namespace Korvane
