// Typed key-value player preferences, kept in memory and written to one JSON file on Save().
#pragma once

#include <map>
#include <string>
#include <variant>

namespace Engine {

// Not thread-safe: use it from the main thread.
class SettingsStore {
public:
    // Loads the file. A missing file is an empty store; an unreadable one is kept aside (see KeepAside),
    // logged, and the store starts empty.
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

    // Writes the whole store atomically; logs and returns false when it cannot.
    bool Save();
    // Successful writes of the file by this store.
    int SaveCount() const { return saveCount; }
    const std::string& Path() const { return path; }

private:
    using Value = std::variant<int, float, std::string>;

    void Load();
    void StartEmptyAfter(const std::string& reason);

    std::string path;
    std::map<std::string, Value> values;
    int saveCount = 0;
    bool dirty = false;
    // Set when an unreadable file could not be moved out of the way: saving would destroy it.
    bool mustNotOverwrite = false;

    friend void ResetSettingsForTests(const std::string& path);
};

// The game's store: "settings.json" in PersistentDataPath(), loaded on first use.
SettingsStore& Settings();

// Replaces the game's store with one loaded from path; the old store's unsaved changes are dropped.
void ResetSettingsForTests(const std::string& path);

}  // namespace Engine
