// The local game service: each sign-in answer and what the player reads, retries, the leaderboard file,
// achievements and the rank.
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/storage/data_folder.h"
#include "game/services/game_services_controller.h"
#include "game/services/local_game_service.h"
#include "game/shared/scene_names.h"
#include "tests/game/game_test.h"

namespace Korvane {
namespace {

// One notification as the notify callback received it: the text, the inverted flag and the seconds
// it is meant to stay.
struct Toast {
    std::string message;
    bool inverted = false;
    float seconds = 0;
};

// Creates a controller whose sign-in answers the test chooses and collects its notifications in a
// list. Make leaves the call to Initialize to the test, so a setting can still be changed in
// between.
class GameServicesTest : public Testing::GameTest {
protected:
    // first answers the attempt that Initialize makes, and retry the one RetrySignIn makes. An
    // empty first is a service that gives no answer. With a delay of 0 the answer is in by the
    // time Initialize returns, so tests can check it without running frames.
    GameServicesController* Make(std::optional<SignInStatus> first, std::optional<SignInStatus> retry = SignInStatus::Success,
                                 float delay = 0.0f) {
        auto* services = Engine::GameObject::Create("Services")->AddComponent<GameServicesController>();
        services->settings.signIn = first;
        services->settings.retrySignIn = retry;
        services->settings.signInDelaySeconds = delay;
        // The rivals at 500 and 200 give the rank test fixed neighbours: 300 comes second and 800
        // first.
        services->settings.rivals = {{"Ada", 500, false}, {"Bo", 200, false}};
        // The callback captures the fixture, so the controller must not notify after the fixture
        // is gone.
        services->notify = [this](const std::string& m, bool inverted, float seconds) { toasts.push_back({m, inverted, seconds}); };
        return services;
    }
    // The file the service keeps its data in. Tests open it again through a second
    // LocalGameService to see what was really saved.
    std::string File() const { return Engine::PersistentDataPath() + "/" + LocalGameService::kFileName; }

    std::vector<Toast> toasts;
};

struct StatusCase {
    SignInStatus status;
    const char* message;
    // gtest finds this function by argument-dependent lookup and uses it to show a failing case by
    // its status name instead of as raw bytes.
    friend void PrintTo(const StatusCase& c, std::ostream* os) { *os << SignInStatusName(c.status); }
};

// Takes its parameter from the Statuses list below, so the one test body runs once for each
// failing answer.
class SignInAnswerTest : public GameServicesTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(SignInAnswerTest, EachAnswerShowsItsNotificationAndEndsTheAttempt) {
    int ended = 0;
    // ended is captured by reference, so this callback must not run after the test body returns.
    auto listening = GameServicesController::OnSignInEnded.Listen([&ended](SignInStatus) { ++ended; });
    // The retry gets the same failing answer, so a hidden second attempt could not turn the result
    // into a success.
    GameServicesController* services = Make(GetParam().status, GetParam().status, 0.5f);
    services->Initialize();
    EXPECT_TRUE(services->SignInPending());
    // The 0.5 s delay falls between the two runs of ten frames: the attempt is still open after
    // ten and has ended exactly once after twenty.
    Frames(10);
    EXPECT_EQ(ended, 0);
    Frames(10);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(services->SignInPending());
    EXPECT_FALSE(services->IsAuthenticated());
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].message, GetParam().message);
    EXPECT_TRUE(toasts[0].inverted);
    EXPECT_EQ(toasts[0].seconds, 3.0f);
    // A score posted while signed out is dropped: it is not listed, and no file is written for it.
    services->PostScore(900);
    EXPECT_TRUE(services->PostedScores().empty());
    EXPECT_FALSE(std::filesystem::exists(File()));
}

// Success is left out because it shows no notification, which ASuccessSignsInQuietly covers. The
// texts start with the default display name, so changing that default means changing them too.
INSTANTIATE_TEST_SUITE_P(
    Statuses, SignInAnswerTest,
    ::testing::Values(StatusCase{SignInStatus::NetworkError, "Korvane Circuit network error!"},
                      StatusCase{SignInStatus::Canceled, "Korvane Circuit Canceled!"},
                      StatusCase{SignInStatus::UiSignInRequired, "Korvane Circuit UiSignInRequired!"},
                      StatusCase{SignInStatus::DeveloperError, "Korvane Circuit DeveloperError!"},
                      StatusCase{SignInStatus::InternalError, "Korvane Circuit InternalError!"},
                      StatusCase{SignInStatus::AlreadyInProgress, "Korvane Circuit AlreadyInProgress!"},
                      StatusCase{SignInStatus::Failed, "Korvane Circuit Failed!"},
                      StatusCase{SignInStatus::NotAuthenticated, "Korvane Circuit NotAuthenticated!"}));

TEST_F(GameServicesTest, ASuccessSignsInQuietly) {
    GameServicesController* services = Make(SignInStatus::Success);
    services->Initialize();
    EXPECT_TRUE(services->IsAuthenticated());
    EXPECT_TRUE(toasts.empty());
}

TEST_F(GameServicesTest, TheDisplayNameIsASetting) {
    // The name is changed between Make and Initialize, because with a delay of 0 the notification
    // is sent before Initialize returns.
    GameServicesController* services = Make(SignInStatus::NetworkError);
    services->settings.displayName = "Night League";
    services->Initialize();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].message, "Night League network error!");
}

TEST_F(GameServicesTest, ARetriedSignInThatSucceedsEnablesPostingAndTheRank) {
    GameServicesController* services = Make(SignInStatus::NetworkError, SignInStatus::Success);
    services->Initialize();
    // This score is not saved up for later: after the retry PostedScores holds a single 300, the
    // one posted then.
    services->PostScore(300);
    EXPECT_EQ(services->GetLeaderboardPosition(), std::nullopt);

    services->RetrySignIn();
    ASSERT_TRUE(services->IsAuthenticated());
    services->PostScore(300);
    EXPECT_EQ(services->PostedScores(), (std::vector<int64_t>{300}));
    // 300 lies between Ada's 500 and Bo's 200, which makes rank 2. Had the 100 posted next
    // replaced it, the rank would have dropped to 3.
    EXPECT_EQ(services->GetLeaderboardPosition(), 2);
    services->PostScore(100);  // the best is kept
    EXPECT_EQ(services->GetLeaderboardPosition(), 2);
    services->PostScore(800);
    EXPECT_EQ(services->GetLeaderboardPosition(), 1);

    // Kept in the data folder for the next run.
    LocalGameService reopened(File());
    // The second service reads 800 while the controller is still alive, so the score reaches the
    // disk when it is posted and not at shutdown.
    EXPECT_EQ(reopened.PlayerBest(services->scoreLeaderbordId), 800);
    EXPECT_EQ(reopened.PlayerRank(services->scoreLeaderbordId, services->settings), 1);
}

TEST_F(GameServicesTest, AServiceThatNeverAnswersLeavesTheAttemptPending) {
    GameServicesController* services = Make(std::nullopt);
    services->Initialize();
    // Over these 1800 frames no failure is made up for the missing answer, so code that waits for
    // the attempt to end cannot count on it ending.
    Frames(30 * 60);
    EXPECT_TRUE(services->SignInPending());
    EXPECT_FALSE(services->IsAuthenticated());
}

TEST_F(GameServicesTest, AchievementsUnlockOnceAndStay) {
    GameServicesController* services = Make(SignInStatus::Success);
    services->Initialize();
    // A repeated unlock leaves a single entry, so callers need not check first.
    services->UnlockAchievement("a");
    services->UnlockAchievement("a");
    EXPECT_EQ(services->UnlockedAchievements(), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(LocalGameService(File()).IsUnlocked("a"));
    EXPECT_FALSE(LocalGameService(File()).IsUnlocked("b"));
}

TEST_F(GameServicesTest, ASaveCutShortByACrashLeavesNoTemporaryAfterTheNextStart) {
    // The unnamed stream closes at the end of its statement, so the text is on disk before the
    // service opens the file. The same holds for the two temporaries below.
    std::ofstream(File()) << "{\"best\": {\"score\": 500}}\n";
    // A temporary's name carries the id of the process that writes it. 99999999 is above the
    // highest process id Linux hands out, so it stands for a process that is gone, while getpid()
    // names one that is running.
    const std::string stale = File() + ".tmp-99999999-3", live = File() + ".tmp-" + std::to_string(getpid()) + "-1";
    std::ofstream(stale) << "{\"best\"";
    std::ofstream(live) << "{";
    LocalGameService service(File());
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(live));  // a running save's own file is not touched
    EXPECT_EQ(service.PlayerBest("score"), 500);
    std::filesystem::remove(live);
}

TEST_F(GameServicesTest, TheScreensOpenOnlyWhenSignedIn) {
    // The screens themselves are not needed here, since the test just looks at whether a scene of
    // that name gets loaded.
    Engine::SceneManager::RegisterScene(-1, kLeaderboardSceneName, {});
    Engine::SceneManager::RegisterScene(-1, kAchievementsSceneName, {});
    GameServicesController* services = Make(SignInStatus::Canceled, SignInStatus::Success);
    services->Initialize();
    services->ShowLeaderboardsUI();
    // The frames give a requested load time to finish, so a missing scene means that none was
    // asked for.
    Frames(3);
    EXPECT_EQ(Engine::SceneManager::GetSceneByName(kLeaderboardSceneName), nullptr);
    services->RetrySignIn();
    services->ShowLeaderboardsUI();
    services->ShowAchievementsUI();
    Frames(3);
    EXPECT_NE(Engine::SceneManager::GetSceneByName(kLeaderboardSceneName), nullptr);
    EXPECT_NE(Engine::SceneManager::GetSceneByName(kAchievementsSceneName), nullptr);
}

TEST_F(GameServicesTest, ADamagedFileIsKeptAsideAndTheServiceStartsEmpty) {
    { std::ofstream(File()) << "{ not json"; }
    LocalGameService service(File());
    EXPECT_EQ(service.PlayerBest("board"), std::nullopt);
    // With the damaged file out of the way the service is fully usable, and the new best is saved
    // under the normal file name.
    EXPECT_TRUE(service.ReportScore("board", 5));
    EXPECT_EQ(LocalGameService(File()).PlayerBest("board"), 5);
    // Counts the files that share the service's name as a prefix, so the exact name of the kept
    // copy does not matter. A count of one also shows that the save above left no temporary
    // behind.
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Engine::PersistentDataPath()))
        if (entry.path().filename().string().starts_with(LocalGameService::kFileName) && entry.path() != File()) ++kept;
    EXPECT_EQ(kept, 1);
}

TEST_F(GameServicesTest, ATieKeepsTheRivalAhead) {
    GameServiceSettings settings;
    settings.rivals = {{"Ada", 500, false}};
    LocalGameService service(File());
    ASSERT_TRUE(service.ReportScore("board", 500));
    // A rival with an equal score counts as ahead, so 500 against Ada's 500 gives rank 2. A board
    // on which the player has no score gives no rank at all.
    EXPECT_EQ(service.PlayerRank("board", settings), 2);
    EXPECT_EQ(service.PlayerRank("other", settings), std::nullopt);
}

TEST_F(GameServicesTest, BadSettingsKeepTheirDefaults) {
    const GameServiceSettings s = ParseGameServiceSettings(nlohmann::json::parse(R"({
        "displayName": "", "signIn": "Maybe", "signInTimeoutSeconds": -3,
        "rivals": [{"name": "Ada", "score": 10}, {"name": 4}],
        "achievements": [{"id": "x", "title": "X"}]
    })"));
    const GameServiceSettings defaults;
    EXPECT_EQ(s.displayName, defaults.displayName);
    EXPECT_EQ(s.signIn, defaults.signIn);
    EXPECT_EQ(s.signInTimeoutSeconds, defaults.signInTimeoutSeconds);
    // The entry whose name is a number is dropped by itself, and the valid rival before it stays.
    ASSERT_EQ(s.rivals.size(), 1u);
    EXPECT_EQ(s.rivals[0].name, "Ada");
    ASSERT_EQ(s.achievements.size(), 1u);
    // NeverAnswers is a known value that reads as nullopt, the setting that leaves a sign-in
    // pending. An unknown word such as Maybe gives the default instead.
    EXPECT_EQ(ParseGameServiceSettings(nlohmann::json::parse(R"({"signIn": "NeverAnswers"})")).signIn, std::nullopt);
}

}  // namespace
}  // namespace Korvane
