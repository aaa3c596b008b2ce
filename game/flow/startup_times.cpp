/*
 * Measures the time from launch until the garage takes input and writes it to the run report,
 * beside the part made up of deliberate waits. GarageRequested must be called before the garage
 * load ends, because it only subscribes to that event.
 */
#include "game/flow/startup_times.h"

#include <cmath>
#include <string>

#include "engine/app/launch_clock.h"
#include "engine/app/run_report.h"
#include "engine/core/event.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/flow/loading_controller.h"
#include "game/shared/game_types.h"

namespace Korvane::StartupTimes {
namespace {

// Outlives the start scene, which the load tears down.
Engine::Subscription garageLoaded;

// Rounds to one decimal: 1234.56 becomes 1234.6.
double Tenths(double ms) { return std::round(ms * 10.0) / 10.0; }

}  // namespace

void GarageRequested(double signInSeconds, double loaderDelaySeconds) {
    if (Engine::Application::isHeadless()) return;
    // The waits are added up in seconds and converted once to milliseconds, the launch clock's
    // unit.
    const double waitsMs = 1000.0 * (signInSeconds + loaderDelaySeconds + LoadingController::kClearPause + LoadingController::MinLoadTime);
    garageLoaded = LoadingController::OnEndLoadingScene.Listen([waitsMs](int scene, Engine::LoadSceneMode) {
        if (scene != static_cast<int>(ScenesId::Menu)) return;
        // The cover lifts now: the garage's next frame takes the player's input.
        const double ms = Engine::LaunchClock::Milliseconds();
        Engine::RunReport::Set("garageInteractiveMs", Tenths(ms));
        Engine::RunReport::Set("startWaitsMs", Tenths(waitsMs));
        Engine::Log::Message("Garage takes input " + std::to_string(std::lround(ms)) + " ms after launch, " +
                             std::to_string(std::lround(ms - waitsMs)) + " ms beyond the sign-in and the loader's waits");
        // One measurement per request. It comes last because dropping the subscription may destroy
        // this handler and its captured value.
        garageLoaded.Reset();
    });
}

}  // namespace Korvane::StartupTimes
