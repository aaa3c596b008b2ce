#include "engine/storage/settings_format.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/storage/json_text.h"

namespace Engine {
namespace {

using nlohmann::json;

// A warning quotes the bad value, but not a megabyte of it.
std::string Shortened(std::string text) {
    constexpr size_t kLimit = 60;
    if (text.size() > kLimit) {
        text.resize(kLimit);
        text.append("...");
    }
    return text;
}

// JSON has no NaN or infinity, so those are written as strings.
json FloatToJson(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    return static_cast<double>(value);
}

std::optional<float> FloatFromJson(const json& value) {
    if (value.is_number()) {
        // Out of float range the conversion is undefined, so such a value counts as bad data.
        double v = value.get<double>();
        if (std::abs(v) > std::numeric_limits<float>::max()) return std::nullopt;
        return static_cast<float>(v);
    }
    if (value == "nan") return std::numeric_limits<float>::quiet_NaN();
    if (value == "inf") return std::numeric_limits<float>::infinity();
    if (value == "-inf") return -std::numeric_limits<float>::infinity();
    return std::nullopt;
}

std::optional<int> IntFromJson(const json& value) {
    if (value.is_number_unsigned()) {
        auto v = value.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(v);
    } else if (value.is_number_integer()) {
        auto v = value.get<std::int64_t>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return static_cast<int>(v);
    } else if (value.is_number_float()) {
        // Hand-edited files may say 2.0 for a whole number, as the save file allows.
        double v = value.get<double>();
        if (std::trunc(v) == v && v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return static_cast<int>(v);
    }
    return std::nullopt;
}

// The stored value of one entry, or why it cannot be one.
std::optional<SettingsValue> EntryValue(const json& entry, std::string& problem) {
    const json* type = entry.is_object() && entry.contains("type") ? &entry["type"] : nullptr;
    const json* value = entry.is_object() && entry.contains("value") ? &entry["value"] : nullptr;
    if (!type || !value) {
        problem = "is not an object with \"type\" and \"value\"";
        return std::nullopt;
    }
    if (*type == "int") {
        if (auto v = IntFromJson(*value)) return *v;
    } else if (*type == "float") {
        if (auto v = FloatFromJson(*value)) return *v;
    } else if (*type == "string") {
        if (value->is_string()) return value->get<std::string>();
    } else {
        problem = "has unknown type " + Shortened(type->dump());
        return std::nullopt;
    }
    problem = "has value " + Shortened(value->dump()) + ", which is not a valid " + type->get<std::string>();
    return std::nullopt;
}

}  // namespace

bool ParseSettingsText(std::string text, SettingsValues& values, std::vector<std::string>& badEntries, std::string& error) {
    values.clear();
    badEntries.clear();
    // A number beyond a double spoils only its own entry, which then reads as not valid.
    NullOutOverflowingNumbers<double>(text);
    json document;
    if (!ParseJson(text, document, &error)) return false;
    if (!document.is_object()) {
        error = "the top level is not a JSON object";
        return false;
    }
    for (const auto& [key, entry] : document.items()) {
        std::string problem;
        if (auto value = EntryValue(entry, problem)) values[key] = std::move(*value);
        else badEntries.push_back("key \"" + Shortened(key) + "\" " + problem);
    }
    return true;
}

std::string SerializeSettings(const SettingsValues& values) {
    json document = json::object();
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value)) document[key] = {{"type", "int"}, {"value", *i}};
        else if (const float* f = std::get_if<float>(&value)) document[key] = {{"type", "float"}, {"value", FloatToJson(*f)}};
        else document[key] = {{"type", "string"}, {"value", std::get<std::string>(value)}};
    }
    return document.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace Engine
