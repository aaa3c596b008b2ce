/*
 * Reads the effect settings from JSON on top of values already in place. Each helper checks one
 * field and returns true when the key is absent, so only a malformed field stops the chain.
 * FromJson works on a copy and hands it over once every field has passed; Load starts from the
 * built-in values and so has something usable to return either way.
 */
#include "game/cameras/screen_effects_data.h"

#include <array>
#include <cstdlib>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/storage/json_file.h"

namespace Korvane {
namespace {

// True means nothing is wrong, not that a value was read; `out` changes only when the key holds a
// number.
bool ReadFloat(const nlohmann::json& json, const char* key, float& out, std::string& error) {
    if (!json.contains(key)) return true;
    if (!json[key].is_number()) {
        error = std::string(key) + " must be a number";
        return false;
    }
    out = json[key].get<float>();
    return true;
}

// The curve parser's own reason is prefixed with the key, so the log shows which curve failed.
bool ReadCurve(const nlohmann::json& json, const char* key, Engine::AnimationCurve& out, std::string& error) {
    if (!json.contains(key)) return true;
    std::string reason;
    if (Engine::AnimationCurve::FromJson(json[key], out, &reason)) return true;
    error = std::string(key) + ": " + reason;
    return false;
}

// [[frequency, amplitude], ...] per axis, three axes.
bool ReadAxes(const nlohmann::json& json, const char* key, std::array<std::vector<Engine::NoiseOctave>, 3>& out,
              std::string& error) {
    if (!json.contains(key)) return true;
    const nlohmann::json& axes = json[key];
    if (!axes.is_array() || axes.size() != 3) {
        error = std::string("noiseProfile.") + key + " must list three axes";
        return false;
    }
    // Filled apart from `out`, so a bad octave on the last axis leaves no half-read profile. An
    // empty axis list is accepted and gives no octaves: [[[0.5, 1.0]], [], []] puts one octave of
    // frequency 0.5 and amplitude 1.0 on the first axis.
    std::array<std::vector<Engine::NoiseOctave>, 3> read;
    for (size_t axis = 0; axis < 3; ++axis) {
        if (!axes[axis].is_array()) {
            error = std::string("noiseProfile.") + key + " axis " + std::to_string(axis) + " must be a list of octaves";
            return false;
        }
        for (const auto& octave : axes[axis]) {
            if (!octave.is_array() || octave.size() != 2 || !octave[0].is_number() || !octave[1].is_number()) {
                error = std::string("noiseProfile.") + key + " octaves are [frequency, amplitude] pairs";
                return false;
            }
            read[axis].push_back({octave[0].get<float>(), octave[1].get<float>()});
        }
    }
    out = std::move(read);
    return true;
}

}  // namespace

bool ScreenEffectsData::FromJson(const nlohmann::json& json, ScreenEffectsData& out, std::string* error) {
    std::string reason;
    // Starts from the caller's values, which is how missing fields keep them. A good maxShake
    // followed by a bad maxWarp leaves `out` wholly unchanged.
    ScreenEffectsData read = out;
    bool ok = json.is_object();
    if (!ok) reason = "the document must be an object";
    // The chain stops at the first failure, so `reason` describes that field and later ones are
    // not looked at.
    ok = ok && ReadFloat(json, "maxShake", read.maxShake, reason) &&
         ReadFloat(json, "maxFrequency", read.maxFrequency, reason) &&
         ReadFloat(json, "maxWarp", read.maxWarp, reason) &&
         ReadCurve(json, "shakeAmplitudeCurve", read.shakeAmplitudeCurve, reason) &&
         ReadCurve(json, "warpCurve", read.warpCurve, reason) &&
         ReadCurve(json, "screenFovCurve", read.screenFovCurve, reason) &&
         ReadCurve(json, "screenShakeCurve", read.screenShakeCurve, reason);
    if (ok && json.contains("noiseProfile")) {
        const nlohmann::json& profile = json["noiseProfile"];
        ok = profile.is_object();
        if (!ok) reason = "noiseProfile must be an object";
        ok = ok && ReadAxes(profile, "position", read.noiseProfile.position, reason) &&
             ReadAxes(profile, "orientation", read.noiseProfile.orientation, reason);
    }
    if (!ok) {
        if (error) *error = reason;
        return false;
    }
    out = std::move(read);
    return true;
}

std::string ScreenEffectsData::DefaultPath() {
    const char* overridden = std::getenv("KORVANE_ASSETS");
    // A variable that is set but empty counts as unset.
    std::string folder = overridden && *overridden ? overridden : KORVANE_ASSETS_DIR;
    return folder + "/screen_effects.json";
}

ScreenEffectsData ScreenEffectsData::Load() { return Load(DefaultPath()); }

ScreenEffectsData ScreenEffectsData::Load(const std::string& path) {
    ScreenEffectsData data;
    nlohmann::json json;
    std::string error;
    // Parsing is tried only if the file loaded, and both steps report through the same `error`.
    // One bad field therefore costs the whole file, not just that field.
    if (!Engine::LoadJsonFile(path, json, &error) || !FromJson(json, data, &error))
        Engine::Log::Error("Screen effects data in " + path + " not used (" + error + "); using built-in curves");
    return data;
}

}  // namespace Korvane
