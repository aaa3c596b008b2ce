// The video-ad network we stand in for: a placement becomes ready a while after initialisation, and showing
// it puts up our own sponsor card (drawn by whoever listens to OnShowStarted) for a few seconds with a
// countdown and a skip button. Everything runs on real time: the game is frozen when a video is asked for.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/services/ads_settings.h"

namespace Korvane {

enum class ShowResult { Failed, Skipped, Finished };

class IVideoAdListener {
public:
    virtual ~IVideoAdListener() = default;
    virtual void OnVideoAdReady(const std::string& placementId) = 0;
    virtual void OnVideoAdDidStart(const std::string& placementId) = 0;
    virtual void OnVideoAdDidError(const std::string& message) = 0;
    virtual void OnVideoAdDidFinish(const std::string& placementId, ShowResult result) = 0;
};

class LocalVideoAdService final : public Engine::Behaviour {
    ENGINE_COMPONENT(LocalVideoAdService)
public:
    // Raised when a video starts showing, with the service, so the card can read the countdown and skip.
    static inline Engine::Event<LocalVideoAdService&> OnShowStarted;

    // The placement the network serves; asking for another one fails.
    static constexpr const char* kRewardedPlacement = "rewardedVideo";

    // Starts counting down to the placement's readiness. Once per run; later calls only change the listener.
    void Initialize(const std::string& gameId, IVideoAdListener* listener, const RewardedVideoSettings& settings);
    // The listener going away lets go of the service.
    void ForgetListener(const IVideoAdListener* gone) {
        if (listener == gone) listener = nullptr;
    }
    bool IsInitialized() const { return initialized; }
    bool IsReady() const { return ready; }
    const RewardedVideoSettings& Settings() const { return settings; }

    // Not ready, another placement, one already showing, or a forced failure: the listener hears an
    // error and a failed finish. Otherwise the card goes up.
    void Show(const std::string& placementId);
    bool IsShowing() const { return showing; }
    // Real seconds left on the card's countdown.
    float SecondsLeft() const;
    // The player's skip button.
    void Skip();

    void Update() override;

private:
    void Fail(const std::string& placementId, const std::string& message);
    void End(ShowResult result);

    RewardedVideoSettings settings;
    IVideoAdListener* listener = nullptr;
    bool initialized = false;
    bool ready = false;
    bool showing = false;
    double readyAt = 0.0;
    double showEndsAt = 0.0;
    std::string showingPlacement;
};

}  // namespace Korvane
