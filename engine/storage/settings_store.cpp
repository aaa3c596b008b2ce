/*
 * Keeps typed settings in a map and writes them out as one text file. The constructor loads the
 * file and ends with its entries, with an empty store that may be saved, or with an empty store
 * whose file must not be overwritten. Setters change the map and mark it dirty; Save writes the
 * whole map, and the destructor calls it if changes remain. The game's own store sits behind one
 * static pointer, built on first use and swapped by the two replacing functions.
 */
#include "engine/storage/settings_store.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/data_folder.h"

namespace Engine {

SettingsStore::SettingsStore(std::string path) : path(std::move(path)) { Load(); }

SettingsStore::~SettingsStore() {
    // A store that was only read does not write its file on the way out.
    if (dirty) Save();
}

void SettingsStore::Load() {
    RemoveStaleTemporaries(path);
    std::string bytes, reason;
    switch (ReadSmallFile(path, kMaxSettingsFileBytes, bytes, &reason)) {
        case ReadOutcome::Missing: return;  // first run
        case ReadOutcome::Refused: LeaveUnread(reason); return;
        case ReadOutcome::Read: break;
    }
    std::vector<std::string> badEntries;
    // False means the text as a whole was unusable. Single bad entries still count as success and
    // are reported below.
    if (!ParseSettingsText(std::move(bytes), values, badEntries, reason)) {
        StartEmptyAfter(reason);
        return;
    }
    // Loading does not mark the store dirty for these, so the file keeps its bad entries until the
    // next Save writes the map without them.
    for (const auto& bad : badEntries) Log::Warning("Settings file " + path + ": " + bad + "; it reads as its default");
}

// Not damage: the file may be whole and the player's, so it is neither moved nor saved over.
void SettingsStore::LeaveUnread(const std::string& reason) {
    mustNotOverwrite = true;
    readError = reason;
    Log::Error("Settings file " + path + " could not be read (" + reason +
               "); it is left as it is, settings start empty and will not be saved this run");
}

// The player's data is never thrown away: the bad file is moved aside for them or a developer to look at.
void SettingsStore::StartEmptyAfter(const std::string& reason) {
    values.clear();
    std::string keepError;
    std::string keptAs = KeepAside(path, &keepError);
    // No new name means the bad file still sits at `path`, so saving is blocked. After a
    // successful move the path is free and Save works as usual.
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
    // Replaces the type along with the value: after SetInt on a key that held a float, GetFloat
    // gives its default.
    values[key] = value;
    dirty = true;
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values.find(key);
    // A missing key and a key of another type both end as null. Nothing is converted, so an int 2
    // read through GetFloat gives the default, not 2.0.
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
    // Erasing an absent key removes nothing and so causes no write.
    if (values.erase(key)) dirty = true;
}

void SettingsStore::DeleteAll() {
    // Has to be decided before the map is cleared.
    if (!values.empty()) dirty = true;
    values.clear();
}

bool SettingsStore::Save() {
    if (mustNotOverwrite) {
        // An empty readError means the block was set by StartEmptyAfter, not by LeaveUnread.
        lastSaveError = readError.empty() ? path + " could not be read nor kept aside, and saving would replace it"
                                          : path + " could not be read (" + readError + "), and saving would replace it";
        Log::Error("Settings were not saved: " + lastSaveError);
        return false;
    }
    std::string error;
    if (!WriteFileAtomic(path, SerializeSettings(values), &error)) {
        lastSaveError = error;
        Log::Error("Settings could not be saved to " + path + " (" + error + ")");
        return false;
    }
    lastSaveError.clear();
    ++saveCount;
    // Cleared only after a successful write, so after a failure the destructor tries once more.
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
    // The path is fixed when the store is built; changing the data folder later does not move it.
    if (!store) store = std::make_unique<SettingsStore>(PersistentDataPath() + "/settings.json");
    return *store;
}

void UseSettingsFile(const std::string& path) {
    // The new store loads before the assignment destroys the old one, so saving must come first
    // for a store on the same path to see the changes.
    if (std::unique_ptr<SettingsStore>& store = GameStore()) store->Save();
    GameStore() = std::make_unique<SettingsStore>(path);
}

void ResetSettingsForTests(const std::string& path) {
    std::unique_ptr<SettingsStore>& store = GameStore();
    // The assignment below runs the old store's destructor, which would otherwise save the changes
    // meant to be dropped.
    if (store) store->dirty = false;
    store = std::make_unique<SettingsStore>(path);
}

}  // namespace Engine
