// Registry of templates and data assets by "Folder/Name", filled by the game's content builders at start.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"

namespace Engine::Resources {

// A template made with GameObject::CreateTemplate. Registering a path again replaces the old entry.
void RegisterTemplate(const std::string& path, GameObject* templ);
void RegisterAsset(const std::string& path, std::shared_ptr<void> asset, const void* typeKey);

template <class T>
const void* TypeKey() {
    static const char key = 0;
    return &key;
}
template <class T>
void RegisterAsset(const std::string& path, std::shared_ptr<T> asset) {
    RegisterAsset(path, std::static_pointer_cast<void>(std::move(asset)), TypeKey<T>());
}

// Null (and an error logged) when nothing is registered under the path.
GameObject* Load(std::string_view path);
template <class T>
T* Load(std::string_view path) {
    GameObject* go = Load(path);
    return go ? go->GetComponent<T>() : nullptr;
}
// Every template directly in the folder, sorted by name so the order never depends on build order.
std::vector<GameObject*> LoadAll(std::string_view folder);
template <class T>
std::vector<T*> LoadAll(std::string_view folder) {
    std::vector<T*> out;
    for (GameObject* go : LoadAll(folder))
        if (T* t = go->GetComponent<T>()) out.push_back(t);
    return out;
}

std::shared_ptr<void> LoadAsset(std::string_view path, const void* typeKey);
template <class T>
std::shared_ptr<T> LoadAsset(std::string_view path) {
    return std::static_pointer_cast<T>(LoadAsset(path, TypeKey<T>()));
}
std::vector<std::shared_ptr<void>> LoadAllAssets(std::string_view folder, const void* typeKey);
template <class T>
std::vector<std::shared_ptr<T>> LoadAllAssets(std::string_view folder) {
    std::vector<std::shared_ptr<T>> out;
    for (auto& a : LoadAllAssets(folder, TypeKey<T>())) out.push_back(std::static_pointer_cast<T>(a));
    return out;
}

bool Exists(std::string_view path);
void Clear();

}  // namespace Engine::Resources
