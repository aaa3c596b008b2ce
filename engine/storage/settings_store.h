// Typed key-value player preferences, kept in memory and written to one JSON file on Save().
#pragma once

#include <cstddef>
#include <string>

#include "engine/storage/settings_format.h"

namespace Engine {

// Not thread-safe: use it from the main thread.
class SettingsStore {
public:
    // Loads the file entry by entry: an entry that is not a valid typed value is left out with a warning,
    // so its reader gets its default. A missing file is an empty store. A file that is not a JSON object
    // at all is kept aside (see KeepAside), logged, and the store starts empty. A file that cannot be read
    // (no permission, I/O error, not a regular file, too large) is left in place and never saved over.
    explicit SettingsStore(std::string path);
    // Saves unsaved changes.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A key holds one type; reading it as another type gives the default.
    void SetInt(const std::string& key, int value);
    int GetInt(const std::string& key, int defaultValue = 0) const;
    void SetFloat(const std::string& key, float value);
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    void SetString(const std::string& key, std::string value);
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the whole store atomically; logs and returns false, with the reason in LastSaveError, when it
    // cannot. Unsaved changes stay, so the next Save tries again.
    bool Save();
    const std::string& LastSaveError() const { return lastSaveError; }
    // Why the file was left unread and will not be saved over; empty when it was read.
    const std::string& ReadError() const { return readError; }
    // Successful writes of the file by this store.
    int SaveCount() const { return saveCount; }
    const std::string& Path() const { return path; }

private:
    void Load();
    void StartEmptyAfter(const std::string& reason);
    void LeaveUnread(const std::string& reason);

    std::string path;
    SettingsValues values;
    int saveCount = 0;
    bool dirty = false;
    // Set when an unreadable file could not be moved out of the way: saving would destroy it.
    bool mustNotOverwrite = false;
    std::string readError;
    std::string lastSaveError;

    friend void ResetSettingsForTests(const std::string& path);
};

// Larger than any settings file the game writes by far; beyond it the file is refused, not read.
inline constexpr size_t kMaxSettingsFileBytes = 1 << 20;

// The game's store: "settings.json" in PersistentDataPath(), loaded on first use.
SettingsStore& Settings();

// Replaces the game's store with one loaded from path; the old store's unsaved changes are dropped.
void ResetSettingsForTests(const std::string& path);
// The game's store saved, then replaced with the one in `path` (a run that plays on a copy of the profile).
void UseSettingsFile(const std::string& path);

}  // namespace Engine
