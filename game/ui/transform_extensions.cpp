/*
 * Finds nodes by name with one recursive walk, and switches objects on or off while passing over
 * nulls. Both searches lower-case the wanted name once and share the same match test; their
 * visitors differ in whether a hit ends the walk.
 */
#include "game/ui/transform_extensions.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace Korvane {
namespace {

// The characters go through unsigned char because std::tolower is undefined for negative values
// other than EOF.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// lowerName must be the lower-cased form of name. For "Gear", a node called "GearUp" matches
// without matchCase but not with it. An empty name is contained in every name, so without
// matchCase it matches every node.
bool Matches(const Engine::Transform* node, const std::string& lowerName, std::string_view name, bool matchCase) {
    const std::string& nodeName = node->gameObject()->name();
    if (Lower(nodeName).find(lowerName) == std::string::npos) return false;
    return !matchCase || nodeName == name;
}

// A true from visit ends the walk at every level of the recursion. The child count is read afresh
// on each step, so a visitor should not add or remove children.
template <class Visit>
bool Walk(Engine::Transform* node, Visit&& visit) {
    if (visit(node)) return true;
    for (int i = 0; i < node->childCount(); ++i)
        if (Walk(node->GetChild(i), visit)) return true;
    return false;
}

}  // namespace

Engine::Transform* TransformExtensions::FindChildWithName(Engine::Transform* parent, std::string_view name, bool matchCase) {
    if (!parent) return nullptr;
    std::string lowerName = Lower(name);
    Engine::Transform* found = nullptr;
    Walk(parent, [&](Engine::Transform* t) {
        if (!Matches(t, lowerName, name, matchCase)) return false;
        found = t;
        return true;
    });
    return found;
}

void TransformExtensions::FindAllChildWithName(Engine::Transform* parent, std::string_view name, bool matchCase,
                                               std::vector<Engine::GameObject*>& cachedList) {
    cachedList.clear();
    if (!parent) return;
    std::string lowerName = Lower(name);
    Walk(parent, [&](Engine::Transform* t) {
        Engine::GameObject* go = t->gameObject();
        if (Matches(t, lowerName, name, matchCase) && std::find(cachedList.begin(), cachedList.end(), go) == cachedList.end())
            cachedList.push_back(go);
        // Returning false even after a hit keeps the walk going through the whole tree.
        return false;
    });
}

void SceneObjectExtensions::Toggle(Engine::GameObject* object, std::optional<bool> value) {
    if (!object) return;
    // An object that is on under a switched-off parent counts as off here, so toggling it asks for
    // on.
    object->SetActive(value ? *value : !object->activeInHierarchy());
}

void SceneObjectExtensions::SetActive(const std::vector<Engine::GameObject*>* objects, bool isActive) {
    if (!objects) return;
    for (Engine::GameObject* o : *objects)
        if (o) o->SetActive(isActive);
}

}  // namespace Korvane
