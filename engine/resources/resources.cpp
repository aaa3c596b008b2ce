/*
 * Keeps templates and typed data assets in one map keyed by path. Registering fills an entry with
 * one kind or the other, and the lookups check the kind before handing anything out. Folder
 * listings walk the whole map and filter by path.
 */
#include "engine/resources/resources.h"

#include <map>

#include "engine/core/log.h"

namespace Engine::Resources {
namespace {

// The asset pointer has lost its type, so typeKey, compared by address, stands for it.
struct Entry {
    Ref<GameObject> templ;
    std::shared_ptr<void> asset;
    const void* typeKey = nullptr;
};

// Sorted by path, so a folder's entries come out in name order.
std::map<std::string, Entry, std::less<>>& Registry() {
    // The transparent comparator lets find() take a string_view without building a string.
    static std::map<std::string, Entry, std::less<>> registry;
    return registry;
}

// Accepts direct children only. For folder "Enemies", "Enemies/Bat" has its slash at index 7 and
// none after, so it passes; "Enemies/Boss/Bat" has a second slash and "EnemiesOld/Bat" has 'O' at
// 7, so both fail.
bool InFolder(const std::string& path, std::string_view folder) {
    if (path.size() <= folder.size() + 1 || path.compare(0, folder.size(), folder) != 0 || path[folder.size()] != '/')
        return false;
    return path.find('/', folder.size() + 1) == std::string::npos;
}

}  // namespace

void RegisterTemplate(const std::string& path, GameObject* templ) { Registry()[path] = Entry{Ref<GameObject>(templ), nullptr, nullptr}; }

// Replaces the whole entry, so a template under the same path is dropped.
void RegisterAsset(const std::string& path, std::shared_ptr<void> asset, const void* typeKey) {
    Registry()[path] = Entry{Ref<GameObject>(), std::move(asset), typeKey};
}

GameObject* Load(std::string_view path) {
    auto& reg = Registry();
    auto it = reg.find(path);
    if (it == reg.end() || !it->second.templ) {
        Log::Error("Resource not found: " + std::string(path));
        return nullptr;
    }
    return it->second.templ.Get();
}

std::vector<GameObject*> LoadAll(std::string_view folder) {
    std::vector<GameObject*> out;
    for (auto& [path, e] : Registry())
        if (e.templ && InFolder(path, folder)) out.push_back(e.templ.Get());
    return out;
}

std::shared_ptr<void> LoadAsset(std::string_view path, const void* typeKey) {
    auto& reg = Registry();
    auto it = reg.find(path);
    // The type must be the one registered: an asset stored as a derived class is not found through
    // its base.
    if (it == reg.end() || !it->second.asset || it->second.typeKey != typeKey) {
        Log::Error("Resource not found: " + std::string(path));
        return nullptr;
    }
    return it->second.asset;
}

std::vector<std::shared_ptr<void>> LoadAllAssets(std::string_view folder, const void* typeKey) {
    std::vector<std::shared_ptr<void>> out;
    for (auto& [path, e] : Registry())
        if (e.asset && e.typeKey == typeKey && InFolder(path, folder)) out.push_back(e.asset);
    return out;
}

bool Exists(std::string_view path) {
    auto& reg = Registry();
    auto it = reg.find(path);
    // An entry registered with a null pointer counts as absent.
    return it != reg.end() && (it->second.templ || it->second.asset);
}

void Clear() { Registry().clear(); }

}  // namespace Engine::Resources
