// The game's rewarded videos: the results screen and the prize wheel hand in their video button and reward;
// a video plays only when the player presses that button. One per application; it survives scene loads.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/services/ads_local_service.h"
#include "game/services/ads_settings.h"

namespace Engine {
class Button;
}

namespace Korvane {

class AdsController final : public Engine::Behaviour, public IVideoAdListener {
    ENGINE_COMPONENT(AdsController)
public:
    static AdsController* Instance() { return instance.Get(); }

    std::string gameId = "korvane-drive-local";
    std::string rewardedVideoID = LocalVideoAdService::kRewardedPlacement;
    // The reward most recently handed in; each screen with a video button replaces it.
    std::function<void()> OnRewardedAdFinish;

    // Set once the network reports the rewarded placement ready; never cleared.
    bool RewardedAdReady() const { return rewardedAdReady; }

    // Starts the network (the local service on this object). Calls after the first do nothing.
    void Initialize(const RewardedVideoSettings& settings = {});
    // The button can be pressed exactly when a video is ready now, and a press shows one.
    void SetupRewardedButton(Engine::Button* button, std::function<void()> onRewardedAdFinish);
    void ShowRewardedVideo();
    LocalVideoAdService* Service() const { return service.Get(); }

    void OnVideoAdReady(const std::string& placementId) override;
    void OnVideoAdDidStart(const std::string&) override {}
    void OnVideoAdDidError(const std::string&) override {}
    void OnVideoAdDidFinish(const std::string& placementId, ShowResult result) override;

    void Awake() override;
    void OnDestroy() override;

private:
    static inline Engine::Ref<AdsController> instance;
    Engine::Ref<LocalVideoAdService> service;
    bool rewardedAdReady = false;
};

}  // namespace Korvane
