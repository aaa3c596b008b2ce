/*
 * Plays the part of a video network with two real-time deadlines, readyAt and showEndsAt, which
 * Update compares with the clock. Initialize sets the first and a successful Show the second.
 * Every video that went up ends in End, from Update or Skip, while refused requests go through
 * Fail and never reach the card.
 */
#include "game/services/ads_local_service.h"

#include <algorithm>

#include "engine/core/time.h"

namespace Korvane {

void LocalVideoAdService::Initialize(const std::string& gameId, IVideoAdListener* newListener,
                                     const RewardedVideoSettings& newSettings) {
    listener = newListener;
    if (initialized) return;
    initialized = true;
    settings = newSettings;
    settings.gameId = gameId;
    readyAt = Engine::Time::realtimeAsDouble() + settings.readyDelaySeconds;
}

void LocalVideoAdService::Show(const std::string& placementId) {
    if (placementId != kRewardedPlacement) return Fail(placementId, "Unknown placement '" + placementId + "'");
    if (!ready) return Fail(placementId, "The placement '" + placementId + "' is not ready");
    if (showing) return Fail(placementId, "A video is showing already");
    // Tested before anything is shown, so a forced failure raises neither the start callback nor
    // OnShowStarted.
    if (settings.forcedOutcome == ForcedVideoOutcome::Failed) return Fail(placementId, "The video could not be loaded");
    showing = true;
    showingPlacement = placementId;
    showEndsAt = Engine::Time::realtimeAsDouble() + settings.durationSeconds;
    if (listener) listener->OnVideoAdDidStart(placementId);
    OnShowStarted.Raise(*this);
}

float LocalVideoAdService::SecondsLeft() const {
    if (!showing) return 0.0f;
    return static_cast<float>(std::max(0.0, showEndsAt - Engine::Time::realtimeAsDouble()));
}

void LocalVideoAdService::Skip() {
    if (showing) End(ShowResult::Skipped);
}

void LocalVideoAdService::Update() {
    const double now = Engine::Time::realtimeAsDouble();
    if (initialized && !ready && now >= readyAt) {
        ready = true;
        if (listener) listener->OnVideoAdReady(kRewardedPlacement);
    }
    // A forced skip still keeps the card up for the full duration; only the reported result
    // changes, so no video can then count as finished.
    if (showing && now >= showEndsAt)
        End(settings.forcedOutcome == ForcedVideoOutcome::Skipped ? ShowResult::Skipped : ShowResult::Finished);
}

void LocalVideoAdService::Fail(const std::string& placementId, const std::string& message) {
    if (!listener) return;
    listener->OnVideoAdDidError(message);
    listener->OnVideoAdDidFinish(placementId, ShowResult::Failed);
}

void LocalVideoAdService::End(ShowResult result) {
    // Cleared before the callback, so a listener that asks for another video from inside it is not
    // refused.
    showing = false;
    if (listener) listener->OnVideoAdDidFinish(showingPlacement, result);
}

}  // namespace Korvane
