/*
 * Turns typed text into StaticData numbers. Each public setter picks a target and a message name,
 * then leaves the work to SetDecimal or SetWhole, which either store the number and clear
 * lastError, or log the reason and keep it there. Awake and OnDestroy maintain the shared instance
 * through which the panel finds the controller.
 */
#include "game/devtools/debug_static_data_controller.h"

#include <charconv>
#include <cmath>

#include "engine/core/log.h"
#include "game/shared/static_data.h"

namespace Korvane {

void DebugStaticDataController::Awake() {
    // The first one awake stays registered; a later duplicate changes nothing, and its destruction
    // does not unregister the first.
    if (!instance) instance = this;
}

void DebugStaticDataController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool DebugStaticDataController::SetDecimal(std::string_view text, float& value, const char* field) {
    float parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // from_chars stops at the first character it cannot use, so "1.5x" yields 1.5 and only the end
    // check refuses it. It also accepts "inf" and "nan", hence isfinite.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed)) {
        lastError = std::string(field) + ": '" + std::string(text) + "' is not a number; the value stays " + std::to_string(value);
        Engine::Log::Warning(lastError);
        return false;
    }
    value = parsed;
    lastError.clear();
    return true;
}

bool DebugStaticDataController::SetWhole(std::string_view text, float& value, const char* field) {
    int parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // "2.5" stops at the point and is refused; a number too large for int comes back as an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        lastError = std::string(field) + ": '" + std::string(text) + "' is not a whole number; the value stays " + std::to_string(value);
        Engine::Log::Warning(lastError);
        return false;
    }
    value = static_cast<float>(parsed);
    lastError.clear();
    return true;
}

bool DebugStaticDataController::SteeringSensitivity(std::string_view t) { return SetDecimal(t, StaticData::steeringSensitivity, "steeringSensitivity"); }
bool DebugStaticDataController::SteeringDeadzone(std::string_view t) { return SetDecimal(t, StaticData::steeringDeadzone, "steeringDeadzone"); }
bool DebugStaticDataController::SteeringMaxTilt(std::string_view t) { return SetDecimal(t, StaticData::steeringMaxTilt, "steeringMaxTilt"); }
bool DebugStaticDataController::SteeringLinearity(std::string_view t) { return SetDecimal(t, StaticData::steeringLinearity, "steeringLinearity"); }
bool DebugStaticDataController::sameLaneSpawnFrequency(std::string_view t) {
    // Whole numbers only, although the target is a float; the opposite-lane setter takes decimals.
    return SetWhole(t, StaticData::sameLaneSpawnFrequency, "sameLaneSpawnFrequency");
}
bool DebugStaticDataController::oppositeLaneSpawnFrequency(std::string_view t) {
    return SetDecimal(t, StaticData::oppositeLaneSpawnFrequency, "oppositeLaneSpawnFrequency");
}

}  // namespace Korvane
