/*
 * Runs the sign-in as a timed attempt and gates the score, achievement and screen requests on its
 * success. Initialize or RetrySignIn stores the answer to come and its due time, Update delivers
 * it through Answer, and OnSignInEnded tells the rest of the game. Scores and achievements then go
 * on to the local service, which is created the first time it is needed.
 */
#include "game/services/game_services_controller.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/storage/data_folder.h"
#include "game/shared/scene_names.h"

namespace Korvane {
namespace {

void OpenOverlay(const char* sceneName) {
    // A scene found already is not loaded again, so asking twice does not stack two copies.
    if (Engine::SceneManager::GetSceneByName(sceneName)) return;
    Engine::SceneManager::LoadSceneAsync(sceneName, Engine::LoadSceneMode::Additive);
}

}  // namespace

void GameServicesController::Awake() { instance = this; }

LocalGameService& GameServicesController::Service() const {
    if (!service) service.emplace(Engine::PersistentDataPath() + "/" + LocalGameService::kFileName);
    return *service;
}

void GameServicesController::Initialize() {
    initialized = true;
    attempting = true;
    pendingAnswer = settings.signIn;
    answerAt = Engine::Time::realtimeAsDouble() + settings.signInDelaySeconds;
    // Without a delay the answer is given inside this call, so OnSignInEnded is raised before
    // Initialize returns and subscribers must be in place by then. With an empty answer the
    // attempt simply stays pending until a retry.
    if (pendingAnswer && settings.signInDelaySeconds <= 0.0f) Answer(*pendingAnswer);
}

void GameServicesController::RetrySignIn() {
    if (!initialized) {
        Initialize();
        return;
    }
    // The first attempt may still be out; a retry replaces it.
    attempting = true;
    pendingAnswer = settings.retrySignIn;
    answerAt = Engine::Time::realtimeAsDouble() + settings.signInDelaySeconds;
    if (pendingAnswer && settings.signInDelaySeconds <= 0.0f) Answer(*pendingAnswer);
}

void GameServicesController::Update() {
    // The tiny margin absorbs rounding: with an answer due at 12.5, a clock reading of
    // 12.4999999995 already counts.
    if (attempting && pendingAnswer && Engine::Time::realtimeAsDouble() + 1e-9 >= answerAt) Answer(*pendingAnswer);
}

std::string GameServicesController::SignInMessage(const std::string& displayName, SignInStatus status) {
    if (status == SignInStatus::Success) return {};
    if (status == SignInStatus::NetworkError) return displayName + " network error!";
    return displayName + " " + SignInStatusName(status) + "!";
}

void GameServicesController::Answer(SignInStatus status) {
    // The attempt is closed before anyone is told, so a handler may call RetrySignIn and its new
    // attempt is not wiped out here. The status was passed by value and survives the reset.
    attempting = false;
    pendingAnswer.reset();
    if (status == SignInStatus::Success) {
        isAuthenticated = true;
    } else if (notify) {
        notify(SignInMessage(settings.displayName, status), true, 3.0f);
    }
    OnSignInEnded.Raise(status);
}

void GameServicesController::PostScore(int64_t value) {
    if (!isAuthenticated) return;
    // Every posted value is recorded, even one below the player's best; the service decides
    // whether it replaces the stored score.
    postedScores.push_back(value);
    (void)Service().ReportScore(scoreLeaderbordId, value);
}

void GameServicesController::UnlockAchievement(const std::string& achievementId) {
    if (!isAuthenticated) return;
    if (std::find(unlockedAchievements.begin(), unlockedAchievements.end(), achievementId) == unlockedAchievements.end())
        unlockedAchievements.push_back(achievementId);
    (void)Service().ReportAchievement(achievementId);
}

void GameServicesController::ShowLeaderboardsUI() {
    if (isAuthenticated) OpenOverlay(kLeaderboardSceneName);
}

void GameServicesController::ShowAchievementsUI() {
    if (isAuthenticated) OpenOverlay(kAchievementsSceneName);
}

std::optional<int> GameServicesController::GetLeaderboardPosition() const {
    if (!isAuthenticated) return std::nullopt;
    return Service().PlayerRank(scoreLeaderbordId, settings);
}

std::vector<LeaderboardEntry> GameServicesController::LeaderboardScores() const {
    return Service().Scores(scoreLeaderbordId, settings);
}

bool GameServicesController::IsUnlocked(const std::string& achievementId) const {
    return Service().IsUnlocked(achievementId);
}

}  // namespace Korvane
