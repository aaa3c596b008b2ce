/*
 * Links the screens' video buttons to the local ad service, which lives on the same object.
 * Initialize has to come first, because without a service a request to show a video does nothing.
 * A press goes through ShowRewardedVideo to the service, and the answer comes back through
 * OnVideoAdDidFinish, which runs the stored reward only for a finished video.
 */
#include "game/services/ads_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"

namespace Korvane {

void AdsController::Awake() { instance = this; }

void AdsController::OnDestroy() {
    // The service keeps a bare pointer to its listener, so it has to be dropped before this object
    // goes away.
    if (auto* s = service.Get()) s->ForgetListener(this);
}

void AdsController::Initialize(const RewardedVideoSettings& settings) {
    if (service) return;
    gameId = settings.gameId;
    LocalVideoAdService* s = gameObject()->GetComponent<LocalVideoAdService>();
    if (!s) s = gameObject()->AddComponent<LocalVideoAdService>();
    service = s;
    s->Initialize(gameId, this, settings);
}

void AdsController::SetupRewardedButton(Engine::Button* button, std::function<void()> onRewardedAdFinish) {
    if (button) {
        button->interactable = RewardedAdReady();
        // The handler holds a Ref and checks it on each press, since the button may outlive this
        // controller.
        button->onClick.Subscribe([self = Engine::Ref<AdsController>(this)] {
            if (auto* ads = self.Get()) ads->ShowRewardedVideo();
        });
    }
    OnRewardedAdFinish = std::move(onRewardedAdFinish);
}

void AdsController::ShowRewardedVideo() {
    if (auto* s = service.Get()) s->Show(rewardedVideoID);
}

void AdsController::OnVideoAdReady(const std::string& placementId) {
    if (placementId == rewardedVideoID) rewardedAdReady = true;
}

void AdsController::OnVideoAdDidFinish(const std::string&, ShowResult result) {
    switch (result) {
        case ShowResult::Failed: Engine::Log::Warning("The ad did not finish due to an error."); break;
        case ShowResult::Skipped: break;
        case ShowResult::Finished:
            // A copy: the reward may set up another button and so replace the stored one.
            if (auto reward = OnRewardedAdFinish) reward();
            break;
    }
}

}  // namespace Korvane
