/*
 * Parses the service's designer settings and keeps the player's best scores and achievements in
 * one JSON file. The constructor loads that file into data_, the report methods change data_ and
 * write the whole document back through Save, and the queries read only memory. Two rules hold
 * this together: data_ is always a JSON object, and an empty file_ means that nothing is written.
 * Rivals are never stored; Scores merges them in from the settings on each call.
 */
#include "game/services/local_game_service.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"

namespace Korvane {
namespace {

// Name lookup in both directions and the list of choices read this table. A new status needs a row
// here and a larger count; without a row its name comes out as "Failed".
constexpr std::array<std::pair<SignInStatus, const char*>, 9> kStatusNames{{
    {SignInStatus::Success, "Success"},
    {SignInStatus::UiSignInRequired, "UiSignInRequired"},
    {SignInStatus::DeveloperError, "DeveloperError"},
    {SignInStatus::NetworkError, "NetworkError"},
    {SignInStatus::InternalError, "InternalError"},
    {SignInStatus::Canceled, "Canceled"},
    {SignInStatus::AlreadyInProgress, "AlreadyInProgress"},
    {SignInStatus::Failed, "Failed"},
    {SignInStatus::NotAuthenticated, "NotAuthenticated"},
}};

// The size limit handed to ReadSmallFile: 1 shifted left by 20 is 1,048,576 bytes, or 1 MiB.
constexpr size_t kMaxFileBytes = 1u << 20;

void Bad(const std::string& field, const std::string& allowed) {
    Engine::Log::Warning("services.json: gameService." + field + " must be " + allowed + "; using the default");
}

void ReadText(const nlohmann::json& in, const char* key, std::string& out) {
    if (!in.contains(key)) return;
    if (in[key].is_string() && !in[key].get<std::string>().empty())
        out = in[key].get<std::string>();
    else
        Bad(key, "a text that is not empty");
}

void ReadSeconds(const nlohmann::json& in, const char* key, float& out, float max) {
    if (!in.contains(key)) return;
    // The type is tested first because get<double> throws on anything but a number. Zero and max
    // themselves are allowed.
    if (in[key].is_number() && in[key].get<double>() >= 0.0 && in[key].get<double>() <= max)
        out = in[key].get<float>();
    else
        Bad(key, "a number of seconds from 0 to " + std::to_string(static_cast<int>(max)));
}

void ReadStatus(const nlohmann::json& in, const char* key, std::optional<SignInStatus>& out) {
    if (!in.contains(key)) return;
    const std::string name = in[key].is_string() ? in[key].get<std::string>() : std::string();
    // This word empties the optional, which the controller takes as an attempt that is never
    // answered. It is not in the status table, so it has to be recognised before the lookup.
    if (name == kNeverAnswers) {
        out.reset();
    } else if (auto status = ParseSignInStatus(name)) {
        out = status;
    } else {
        Bad(key, "one of " + SignInChoices());
    }
}

}  // namespace

const char* SignInStatusName(SignInStatus status) {
    for (const auto& [s, name] : kStatusNames)
        if (s == status) return name;
    return "Failed";
}

std::optional<SignInStatus> ParseSignInStatus(std::string_view name) {
    for (const auto& [s, n] : kStatusNames)
        if (name == n) return s;
    return std::nullopt;
}

std::string SignInChoices() {
    std::string out;
    for (const auto& [s, name] : kStatusNames) out += std::string(name) + ", ";
    return out + kNeverAnswers;
}

GameServiceSettings ParseGameServiceSettings(const nlohmann::json& in) {
    GameServiceSettings s;
    if (in.is_null()) return s;
    if (!in.is_object()) {
        Bad("", "an object");
        return s;
    }
    ReadText(in, "displayName", s.displayName);
    ReadText(in, "playerName", s.playerName);
    ReadStatus(in, "signIn", s.signIn);
    // Has to sit between the two reads: a retry takes over the first answer unless it has a valid
    // one of its own. With signIn set to "NetworkError" and no retrySignIn, retries also end in
    // NetworkError, not in the default Success.
    s.retrySignIn = s.signIn;
    ReadStatus(in, "retrySignIn", s.retrySignIn);
    ReadSeconds(in, "signInDelaySeconds", s.signInDelaySeconds, 60.0f);
    ReadSeconds(in, "signInTimeoutSeconds", s.signInTimeoutSeconds, 600.0f);
    if (in.contains("rivals")) {
        bool ok = in["rivals"].is_array();
        // The list is chosen once, before the loop, so clearing ok inside it drops only the bad
        // entry. Of three rivals where the second lacks a score, two are kept and a single warning
        // is logged.
        for (const auto& r : ok ? in["rivals"] : nlohmann::json::array()) {
            if (!r.is_object() || !r.contains("name") || !r["name"].is_string() || !r.contains("score") ||
                !r["score"].is_number_integer()) {
                ok = false;
                continue;
            }
            s.rivals.push_back({r["name"].get<std::string>(), r["score"].get<int64_t>(), false});
        }
        if (!ok) Bad("rivals", "a list of {\"name\": text, \"score\": whole number}");
    }
    if (in.contains("achievements")) {
        bool ok = in["achievements"].is_array();
        for (const auto& a : ok ? in["achievements"] : nlohmann::json::array()) {
            if (!a.is_object() || !a.contains("id") || !a["id"].is_string() || !a.contains("title") || !a["title"].is_string()) {
                ok = false;
                continue;
            }
            s.achievements.push_back(
                {a["id"].get<std::string>(), a["title"].get<std::string>(), a.value("description", std::string())});
        }
        if (!ok) Bad("achievements", "a list of {\"id\": text, \"title\": text, \"description\": text}");
    }
    return s;
}

LocalGameService::LocalGameService(std::string file) : file_(std::move(file)) {
    // A save cut short by a crash leaves its temporary beside the file; nothing else would ever remove it.
    Engine::RemoveStaleTemporaries(file_);
    std::string text, error;
    switch (Engine::ReadSmallFile(file_, kMaxFileBytes, text, &error)) {
        // No file yet: file_ stays set, so the first save creates it.
        case Engine::ReadOutcome::Missing: return;
        case Engine::ReadOutcome::Refused:
            // It may hold the player's scores: leave it be, and write nothing over it.
            Engine::Log::Warning("game service: " + error + "; scores and achievements are not kept this run");
            file_.clear();
            return;
        case Engine::ReadOutcome::Read: break;
    }
    // With exceptions turned off, broken text gives a discarded value. That is not an object, so
    // it falls through to the damaged-file path below.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    // Either member may be absent, but one that is present must have the right type, because the
    // queries look inside it without testing again.
    if (parsed.is_object() && (!parsed.contains("best") || parsed["best"].is_object()) &&
        (!parsed.contains("achievements") || parsed["achievements"].is_array())) {
        data_ = std::move(parsed);
        return;
    }
    std::string moveError;
    const std::string kept = Engine::KeepAside(file_, &moveError);
    Engine::Log::Warning("game service: " + file_ + " is damaged; " +
                         (kept.empty() ? "it could not be kept aside (" + moveError + ")" : "kept as " + kept) +
                         "; starting with no scores");
    // The damaged file is still in its place, so saving is switched off to keep the next report
    // from overwriting it. Reports still count in memory for this run.
    if (kept.empty()) file_.clear();
}

bool LocalGameService::Save() {
    // Reached after a refused or unmovable file, and for a default-constructed service: data_
    // keeps the change, but the caller learns that it was not written.
    if (file_.empty()) return false;
    std::string error;
    if (Engine::WriteFileAtomic(file_, data_.dump(2) + "\n", &error)) return true;
    Engine::Log::Warning("game service: " + error);
    return false;
}

bool LocalGameService::ReportScore(const std::string& leaderboardId, int64_t score) {
    // On a mutable object operator[] adds a missing member as null, which the next line turns into
    // an empty object.
    auto& best = data_["best"];
    if (!best.is_object()) best = nlohmann::json::object();
    // Only a higher score is written. With a best of 1200, reporting 1100 or 1200 returns true
    // without touching the file, while 1300 replaces it and saves.
    if (best.contains(leaderboardId) && best[leaderboardId].is_number_integer() && best[leaderboardId].get<int64_t>() >= score)
        return true;
    best[leaderboardId] = score;
    return Save();
}

bool LocalGameService::ReportAchievement(const std::string& achievementId) {
    // Keeps each id in the list once and spares a write when the achievement is reported again.
    if (IsUnlocked(achievementId)) return true;
    auto& unlocked = data_["achievements"];
    if (!unlocked.is_array()) unlocked = nlohmann::json::array();
    unlocked.push_back(achievementId);
    return Save();
}

bool LocalGameService::IsUnlocked(const std::string& achievementId) const {
    if (!data_.contains("achievements")) return false;
    const auto& unlocked = data_["achievements"];
    // The elements are compared as JSON values, so an entry that is not a string just never
    // matches.
    return std::find(unlocked.begin(), unlocked.end(), achievementId) != unlocked.end();
}

std::optional<int64_t> LocalGameService::PlayerBest(const std::string& leaderboardId) const {
    // Both levels are tested before they are indexed, since operator[] on const JSON requires the
    // key to exist.
    if (!data_.contains("best") || !data_["best"].contains(leaderboardId)) return std::nullopt;
    const auto& v = data_["best"][leaderboardId];
    if (!v.is_number_integer()) return std::nullopt;
    return v.get<int64_t>();
}

std::vector<LeaderboardEntry> LocalGameService::Scores(const std::string& leaderboardId, const GameServiceSettings& settings) const {
    // A copy, so sorting does not reorder the rivals in the settings.
    std::vector<LeaderboardEntry> out = settings.rivals;
    if (auto best = PlayerBest(leaderboardId)) out.push_back({settings.playerName, *best, true});
    // On a tie the rival stays ahead: that score was there first.
    std::stable_sort(out.begin(), out.end(), [](const LeaderboardEntry& a, const LeaderboardEntry& b) {
        // For rivals at 900 and 700 and a player at 700, the order is 900, the rival's 700, the
        // player's 700, which makes the player's rank 3.
        return a.score != b.score ? a.score > b.score : (!a.isPlayer && b.isPlayer);
    });
    return out;
}

std::optional<int> LocalGameService::PlayerRank(const std::string& leaderboardId, const GameServiceSettings& settings) const {
    const auto scores = Scores(leaderboardId, settings);
    for (size_t i = 0; i < scores.size(); ++i)
        if (scores[i].isPlayer) return static_cast<int>(i) + 1;
    return std::nullopt;
}

}  // namespace Korvane
