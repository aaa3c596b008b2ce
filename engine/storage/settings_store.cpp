#include "engine/storage/settings_store.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/json_file.h"

namespace Engine {
namespace {

using nlohmann::json;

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
    }
    return std::nullopt;
}

}  // namespace

SettingsStore::SettingsStore(std::string path) : path(std::move(path)) { Load(); }

SettingsStore::~SettingsStore() {
    if (dirty) Save();
}

void SettingsStore::Load() {
    json document;
    std::string reason;
    if (!LoadJsonFile(path, document, &reason)) {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec) && !ec) return;  // first run
        StartEmptyAfter(reason);
        return;
    }
    if (!document.is_object()) {
        StartEmptyAfter("the top level is not a JSON object");
        return;
    }
    std::map<std::string, Value> loaded;
    for (const auto& [key, entry] : document.items()) {
        const json* type = entry.is_object() && entry.contains("type") ? &entry["type"] : nullptr;
        const json* value = entry.is_object() && entry.contains("value") ? &entry["value"] : nullptr;
        if (!type || !value) {
            StartEmptyAfter("key \"" + key + "\" is not an object with \"type\" and \"value\"");
            return;
        }
        bool fits = false;
        if (*type == "int") {
            if (auto v = IntFromJson(*value)) loaded[key] = *v, fits = true;
        } else if (*type == "float") {
            if (auto v = FloatFromJson(*value)) loaded[key] = *v, fits = true;
        } else if (*type == "string") {
            if (value->is_string()) loaded[key] = value->get<std::string>(), fits = true;
        } else {
            StartEmptyAfter("key \"" + key + "\" has unknown type " + type->dump());
            return;
        }
        if (!fits) {
            StartEmptyAfter("key \"" + key + "\" has value " + value->dump() + ", which is not a valid " +
                            type->get<std::string>());
            return;
        }
    }
    values = std::move(loaded);
}

// The player's data is never thrown away: the bad file is moved aside for them or a developer to look at.
void SettingsStore::StartEmptyAfter(const std::string& reason) {
    values.clear();
    std::string keepError;
    std::string keptAs = KeepAside(path, &keepError);
    if (keptAs.empty()) {
        mustNotOverwrite = true;
        Log::Error("Settings file " + path + " could not be read (" + reason + ") nor kept aside (" + keepError +
                   "); started with empty settings and will not save over it");
        return;
    }
    Log::Error("Settings file " + path + " could not be read (" + reason + "); kept it as " + keptAs +
               " and started with empty settings");
}

void SettingsStore::SetInt(const std::string& key, int value) {
    values[key] = value;
    dirty = true;
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values.find(key);
    const int* v = it == values.end() ? nullptr : std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

void SettingsStore::SetFloat(const std::string& key, float value) {
    values[key] = value;
    dirty = true;
}

float SettingsStore::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values.find(key);
    const float* v = it == values.end() ? nullptr : std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

void SettingsStore::SetString(const std::string& key, std::string value) {
    values[key] = std::move(value);
    dirty = true;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values.find(key);
    const std::string* v = it == values.end() ? nullptr : std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

bool SettingsStore::HasKey(const std::string& key) const { return values.count(key) != 0; }

void SettingsStore::DeleteKey(const std::string& key) {
    if (values.erase(key)) dirty = true;
}

void SettingsStore::DeleteAll() {
    if (!values.empty()) dirty = true;
    values.clear();
}

bool SettingsStore::Save() {
    if (mustNotOverwrite) {
        Log::Error("Settings were not saved: " + path + " could not be read or kept aside, and saving would replace it");
        return false;
    }
    json document = json::object();
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value)) document[key] = {{"type", "int"}, {"value", *i}};
        else if (const float* f = std::get_if<float>(&value)) document[key] = {{"type", "float"}, {"value", FloatToJson(*f)}};
        else document[key] = {{"type", "string"}, {"value", std::get<std::string>(value)}};
    }
    std::string error;
    if (!SaveJsonFile(path, document, &error)) {
        Log::Error("Settings could not be saved to " + path + " (" + error + ")");
        return false;
    }
    ++saveCount;
    dirty = false;
    return true;
}

namespace {

std::unique_ptr<SettingsStore>& GameStore() {
    // Built first so it is destroyed after the store, whose destructor may still log.
    Log::Level();
    static std::unique_ptr<SettingsStore> store;
    return store;
}

}  // namespace

SettingsStore& Settings() {
    std::unique_ptr<SettingsStore>& store = GameStore();
    if (!store) store = std::make_unique<SettingsStore>(PersistentDataPath() + "/settings.json");
    return *store;
}

void ResetSettingsForTests(const std::string& path) {
    std::unique_ptr<SettingsStore>& store = GameStore();
    if (store) store->dirty = false;
    store = std::make_unique<SettingsStore>(path);
}

}  // namespace Engine
