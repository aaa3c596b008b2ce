// Finding children by name, and toggling scene objects.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"

namespace Korvane {

namespace TransformExtensions {

// Pre-order search from `parent` itself: a node matches when its lower-cased name contains the lower-cased
// `name`, and, with matchCase, its name also equals `name` exactly.
Engine::Transform* FindChildWithName(Engine::Transform* parent, std::string_view name, bool matchCase = false);

template <class T>
T* FindChildWithName(Engine::Transform* parent, std::string_view name, bool matchCase = false) {
    Engine::Transform* t = FindChildWithName(parent, name, matchCase);
    return t ? t->GetComponent<T>() : nullptr;
}

// Empties cachedList, then appends every matching node's object (in the same order) that is not in it yet.
void FindAllChildWithName(Engine::Transform* parent, std::string_view name, bool matchCase,
                          std::vector<Engine::GameObject*>& cachedList);

}  // namespace TransformExtensions

namespace SceneObjectExtensions {

// Without a value the object flips relative to whether it is active in the hierarchy.
void Toggle(Engine::GameObject* object, std::optional<bool> value = std::nullopt);
void SetActive(const std::vector<Engine::GameObject*>* objects, bool isActive = true);

}  // namespace SceneObjectExtensions

}  // namespace Korvane
