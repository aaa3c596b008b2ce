/*
 * Turns the designer's JSON into settings, starting from the struct's defaults and overwriting a
 * field only when its value passes the checks. Absent fields are skipped silently, wrong ones are
 * logged through Problem, and neither stops the remaining fields from being read. The caller
 * therefore gets a complete settings object whatever the section holds.
 */
#include "game/services/ads_settings.h"

#include <cmath>

#include "engine/core/log.h"

namespace Korvane {
namespace {

constexpr const char* kSection = "rewardedVideo";

void Problem(const std::string& field, const std::string& what) {
    Engine::Log::Error(std::string("Designer data services.json: ") + kSection + "." + field + " " + what);
}

void ReadSeconds(const nlohmann::json& section, const char* key, float& out) {
    const auto it = section.find(key);
    if (it == section.end()) return;
    // The type test must come first, because get<double> throws on a value that is not a number.
    // Both ends are accepted: 0 and 3600 pass, while -1 or 3601 is logged and leaves the default
    // in place.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0.0 || it->get<double>() > 3600.0) {
        Problem(key, "must be a number of seconds from 0 to 3600");
        return;
    }
    out = it->get<float>();
}

void ReadText(const nlohmann::json& section, const char* key, std::string& out) {
    const auto it = section.find(key);
    if (it == section.end()) return;
    if (!it->is_string() || it->get<std::string>().empty()) {
        Problem(key, "must be a text that is not empty");
        return;
    }
    out = it->get<std::string>();
}

}  // namespace

RewardedVideoSettings ReadRewardedVideoSettings(const nlohmann::json& servicesDocument) {
    RewardedVideoSettings settings;
    if (!servicesDocument.is_object() || !servicesDocument.contains(kSection)) {
        Engine::Log::Warning(std::string("Designer data services.json has no object '") + kSection + "'; the rewarded video uses its defaults");
        return settings;
    }
    // The document is const, and its operator[] must not be asked for a missing key; the contains
    // test above rules that out.
    const nlohmann::json& section = servicesDocument[kSection];
    if (!section.is_object()) {
        Problem("", "must be an object");
        return settings;
    }
    ReadText(section, "gameId", settings.gameId);
    ReadSeconds(section, "readyDelaySeconds", settings.readyDelaySeconds);
    ReadSeconds(section, "durationSeconds", settings.durationSeconds);
    ReadText(section, "sponsorName", settings.sponsorName);
    ReadText(section, "sponsorLine", settings.sponsorLine);
    if (const auto it = section.find("forceOutcome"); it != section.end()) {
        // A value that is not a string becomes an empty text, which matches no choice and is
        // reported like any unknown word.
        const std::string value = it->is_string() ? it->get<std::string>() : std::string();
        if (value == "none")
            settings.forcedOutcome = ForcedVideoOutcome::None;
        else if (value == "failed")
            settings.forcedOutcome = ForcedVideoOutcome::Failed;
        else if (value == "skipped")
            settings.forcedOutcome = ForcedVideoOutcome::Skipped;
        else
            Problem("forceOutcome", "must be \"none\", \"failed\" or \"skipped\"");
    }
    return settings;
}

}  // namespace Korvane
