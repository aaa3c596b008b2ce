// From launch to the garage: the start scene waits for the sign-in, at most its bound, then the garage.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/flow/app_start_controller.h"
#include "game/flow/persistent_services.h"
#include "game/hud/notifications_controller.h"
#include "game/scenes/scene_registry.h"
#include "game/services/game_services_controller.h"
#include "game/shared/game_types.h"
#include "tests/game/game_test.h"

namespace Korvane {
namespace {

constexpr double kFrame = 1.0 / 30.0;

class AppStartTest : public Testing::GameTest {
protected:
    void TearDown() override {
        // The override is set outside the fixture's own state, so it is put back here; otherwise
        // the next test could start with this one's outcome.
        SetSignInOverride("");
        GameTest::TearDown();
    }
    void Launch(const std::string& signIn) {
        // The outcome has to be in place before the start scene loads, because the sign-in belongs
        // to that scene's run.
        SetSignInOverride(signIn);
        RegisterGameScenes();
        Engine::SceneManager::LoadScene(static_cast<int>(ScenesId::Loading));
    }
    static AppStartController* Start() { return AppStartController::Instance(); }
    // Real seconds until the start hands over to the loader; -1 when it does not within `limit`.
    double SecondsToDone(double limit) {
        const double begin = Engine::Time::realtimeAsDouble();
        // A start controller that does not exist yet counts as not done, so the wait may begin
        // right after the load.
        while (!(Start() && Start()->Done())) {
            if (Engine::Time::realtimeAsDouble() - begin > limit) return -1.0;
            Frames(1, kFrame);
        }
        return Engine::Time::realtimeAsDouble() - begin;
    }
    static std::string ActiveScene() { return Engine::SceneManager::GetActiveScene()->name(); }
    void RunToGarage() {
        // At most 300 frames, ten seconds at this rate; a start that hangs then fails the check
        // below and does not loop for ever.
        for (int i = 0; i < 30 * 10 && ActiveScene() != kMenuSceneName; ++i) Frames(1, kFrame);
        EXPECT_EQ(ActiveScene(), kMenuSceneName);
    }
};

TEST_F(AppStartTest, AFailedSignInIsShownAndTheStartGoesOnToTheGarage) {
    Launch("NetworkError");
    EXPECT_EQ(ActiveScene(), kLoadingSceneName);
    // The -1 of a start that never finished fails this check.
    ASSERT_GE(SecondsToDone(5.0), 0.0);
    ASSERT_NE(NotificationsController::Instance(), nullptr);
    const auto& toasts = NotificationsController::Instance()->Notifications();
    ASSERT_EQ(toasts.size(), 1u);
    // The failure must reach the player as exactly one message, yet must not keep the game from
    // going on.
    EXPECT_EQ(toasts[0].message, "Korvane Circuit network error!");
    EXPECT_FALSE(GameServicesController::Instance()->IsAuthenticated());
    RunToGarage();
}

TEST_F(AppStartTest, ASuccessfulSignInGoesOnSignedIn) {
    Launch("Success");
    ASSERT_GE(SecondsToDone(5.0), 0.0);
    EXPECT_TRUE(GameServicesController::Instance()->IsAuthenticated());
    EXPECT_TRUE(NotificationsController::Instance()->Notifications().empty());
    RunToGarage();
}

TEST_F(AppStartTest, AServiceThatNeverAnswersHoldsTheStartForItsBoundOnly) {
    Launch("NeverAnswers");
    // The services need to exist before their bound can be read. These frames already use up
    // waiting time, which is why the lower limit below is three frames, 0.1 s, short of the bound.
    Frames(3, kFrame);
    ASSERT_NE(GameServicesController::Instance(), nullptr);
    const float bound = GameServicesController::Instance()->settings.signInTimeoutSeconds;
    // The limit lies well past the bound, so a late finish is still measured, and one that never
    // comes gives -1 and fails the lower limit.
    const double waited = SecondsToDone(bound + 5.0);
    EXPECT_GE(waited, bound - 3 * kFrame);
    EXPECT_LE(waited, bound + 0.5);
    EXPECT_FALSE(GameServicesController::Instance()->IsAuthenticated());
    RunToGarage();
}

}  // namespace
}  // namespace Korvane
