/*
 * Works out where the game's files belong. The data folder comes from the override, then
 * XDG_DATA_HOME, then the home folder, then the current directory. One static record holds the
 * name, the override and the resolved path; the setters clear the resolved path, so the next
 * PersistentDataPath call works it out and creates the folder again. The cache folder is worked
 * out on each call and ignores the override.
 */
#include "engine/storage/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/core/log.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

struct DataFolder {
    std::string name = "game";
    std::optional<std::string> overridePath;
    std::optional<std::string> resolved;
};

DataFolder& State() {
    static DataFolder folder;
    return folder;
}

// Absolute so a later change of the working directory cannot move the player's data.
std::string Clean(const fs::path& dir) {
    std::error_code ec;
    fs::path p = fs::absolute(dir, ec);
    if (ec) p = dir;
    p = p.lexically_normal();
    // A trailing slash leaves an empty file name, so "/a/b/" becomes "/a/b". The root has no
    // relative part and stays "/".
    if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();
    return p.string();
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    // Services and some sandboxes run without HOME; the password database still knows it.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir) return entry->pw_dir;
    return {};
}

void CreateFolder(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Success means a folder is really there. No error and still no folder is the case the fixed
    // reason text below covers.
    if (!ec && fs::is_directory(dir, ec)) return;
    std::string reason = ec ? ec.message() : "a file with that name is in the way";
    Log::Error("Could not create the data folder " + dir + " (" + reason +
               "); settings and progress will not be saved. Use --data-dir to pick a writable folder");
}

}  // namespace

void SetDataFolderName(const std::string& name) {
    DataFolder& folder = State();
    folder.name = name.empty() ? "game" : name;
    // A path resolved under the old name would otherwise stay in use.
    folder.resolved.reset();
}

std::string CacheFolderPath() {
    const std::string& name = State().name;
    // A relative XDG path is to be ignored, as the XDG rules say.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') return Clean(fs::path(xdg) / name);
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : Clean(fs::path(home) / ".cache" / name);
}

void SetPersistentDataPath(const std::string& dir) {
    DataFolder& folder = State();
    // Empty means the current directory: in /work, "." becomes "/work/." and Clean trims it to
    // "/work".
    folder.overridePath = Clean(dir.empty() ? fs::path(".") : fs::path(dir));
    folder.resolved.reset();
}

std::string DefaultPersistentDataPath() {
    const std::string& name = State().name;
    // The XDG rules say to ignore a relative value as if it were unset.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return Clean(fs::path(xdg) / name);
    std::string home = HomeFolder();
    if (home.empty()) {
        Log::Warning("Neither XDG_DATA_HOME nor HOME is set; keeping the data folder in the current directory");
        return Clean(fs::path(name));
    }
    return Clean(fs::path(home) / ".local" / "share" / name);
}

const std::string& PersistentDataPath() {
    DataFolder& folder = State();
    if (!folder.resolved) {
        folder.resolved = folder.overridePath ? *folder.overridePath : DefaultPersistentDataPath();
        CreateFolder(*folder.resolved);
    }
    // The reference points into the shared record and holds only until a setter clears `resolved`;
    // copy the string to keep it longer.
    return *folder.resolved;
}

void ResetPersistentDataPathForTests() {
    DataFolder& folder = State();
    folder.overridePath.reset();
    folder.resolved.reset();
}

}  // namespace Engine
