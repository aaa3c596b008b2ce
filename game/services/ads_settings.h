// How the local rewarded-video service behaves: the "rewardedVideo" object of assets/services.json.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace Korvane {

// What every video ends in, whatever the player does; None leaves it to the player (Skip or the countdown).
enum class ForcedVideoOutcome { None, Failed, Skipped };

struct RewardedVideoSettings {
    std::string gameId = "korvane-drive-local";
    // Real seconds from Initialize until the rewarded placement is ready.
    float readyDelaySeconds = 1.0f;
    // Real seconds the sponsor card stays up before the video counts as finished.
    float durationSeconds = 5.0f;
    ForcedVideoOutcome forcedOutcome = ForcedVideoOutcome::None;
    std::string sponsorName = "Zephrayne";
    std::string sponsorLine = "Motor oil that keeps up";
};

// Reads the "rewardedVideo" object of the services document. A missing or wrong field is logged with what
// to write there and keeps its default.
RewardedVideoSettings ReadRewardedVideoSettings(const nlohmann::json& servicesDocument);

}  // namespace Korvane
