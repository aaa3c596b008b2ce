/*
 * Runs the start sequence as one coroutine: Awake subscribes to the end of the sign-in, Start
 * launches Run, and Run creates the services, waits, prepares the content and asks for the menu
 * scene. The two sides meet in continueFlag, which the event or SetContinue can set while Run
 * polls it. If the flag is still clear at the timeout, Run logs a warning, sets it itself and goes
 * on.
 */
#include "game/flow/app_start_controller.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/flow/loading_controller.h"
#include "game/flow/persistent_services.h"
#include "game/flow/race_launcher.h"
#include "game/flow/startup_times.h"
#include "game/profile/user_data.h"
#include "game/services/game_services_controller.h"

namespace Korvane {

void AppStartController::Awake() {
    instance = this;
    // Listening before the sign-in starts: an answer may come at once.
    signInSubscription = GameServicesController::OnSignInEnded.Listen([this](SignInStatus) { continueFlag = true; });
}

void AppStartController::Start() { StartCoroutine(Run()); }

float AppStartController::WaitedSeconds() const {
    // A negative waitStart means the wait has not begun; subtracting it would give a meaningless
    // figure.
    return waitStart < 0.0 ? 0.0f : static_cast<float>(Engine::Time::realtimeAsDouble() - waitStart);
}

Engine::Coroutine AppStartController::Run() {
    Engine::Application::SetSleepTimeout(-1);
    Engine::Application::SetTargetFrameRate(30);
    co_await Engine::WaitForNextFrame();

    CreatePersistentServices();
    auto* services = GameServicesController::Instance();
    // With no service or no sign-in pending there is no answer to wait for, so the wait below ends
    // at once.
    if (!services || !services->SignInPending()) continueFlag = true;
    waitStart = Engine::Time::realtimeAsDouble();
    // A service that never answers must not keep the player on the start screen.
    const float timeout = services ? services->settings.signInTimeoutSeconds : 0.0f;
    auto answeredOrTimedOut = [this, timeout] { return continueFlag || WaitedSeconds() >= timeout; };
    co_await Engine::WaitUntil(answeredOrTimedOut);
    // Taken before the content is prepared, so the reported figure covers the sign-in alone.
    const float signInWait = WaitedSeconds();
    if (!continueFlag) {
        Engine::Log::Warning("The game service did not answer the sign-in within " + std::to_string(static_cast<int>(timeout)) +
                             " s; going on without it");
        continueFlag = true;
    }

    if (std::string error; !PrepareGameContent(error)) Engine::Log::Error("The game could not be prepared: " + error);
    // The start runs at 30 until the profile says what the player chose.
    UserData::ApplyFrameRate();
    done = true;
    constexpr float kGarageDelay = 0.5f;
    StartupTimes::GarageRequested(signInWait, kGarageDelay);
    LoadingController::Load(ScenesId::Menu, Engine::LoadSceneMode::Single, kGarageDelay);
}

}  // namespace Korvane
