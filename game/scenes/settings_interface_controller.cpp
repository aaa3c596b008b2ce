/*
 * Switches the settings screen between its signed-in panel and its sign-in button, and passes the
 * player's presses on to the game service if there is one.
 */
#include "game/scenes/settings_interface_controller.h"

#include "engine/core/game_object.h"
#include "game/services/game_services_controller.h"

namespace Korvane {
namespace {

bool SignedIn() {
    const auto* service = GameServicesController::Instance();
    return service && service->IsAuthenticated();
}

}  // namespace

// Exactly one of the two is switched on, and an empty slot is skipped. With no service the player
// counts as signed out.
void SettingsInterfaceController::Refresh() {
    const bool signedIn = SignedIn();
    if (auto* panel = googlePlayServicesPanel.Get()) panel->SetActive(signedIn);
    if (auto* button = googlePlayButton.Get()) button->SetActive(!signedIn);
}

void SettingsInterfaceController::RetrySignIn() {
    if (auto* service = GameServicesController::Instance()) service->RetrySignIn();
    // Shows the state as it is when the call returns; a sign-in that finishes later needs another
    // Refresh.
    Refresh();
}

void SettingsInterfaceController::ShowLeaderboards() {
    if (auto* service = GameServicesController::Instance()) service->ShowLeaderboardsUI();
}

void SettingsInterfaceController::ShowAchievements() {
    if (auto* service = GameServicesController::Instance(); service && SignedIn()) service->ShowAchievementsUI();
}

}  // namespace Korvane
