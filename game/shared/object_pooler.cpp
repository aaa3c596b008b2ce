/*
 * Hands out pooled objects in rotation, searching round the ring from `index` for an inactive one
 * and copying a pooled object when there is none. Being active is the only mark of being in use,
 * so Add deactivates what it makes and GetAvailableObject activates what it returns.
 */
#include "game/shared/object_pooler.h"

#include "engine/core/game_object.h"

namespace Korvane {

ObjectPooler::ObjectPooler(const Engine::GameObject* templ) { Add(templ); }

Engine::GameObject* ObjectPooler::Add(const Engine::GameObject* templ) {
    Engine::GameObject* object = Engine::Instantiate(templ, Engine::Vector3::zero(), Engine::Quaternion::identity());
    object->SetActive(false);
    pool.emplace_back(object);
    return object;
}

void ObjectPooler::SetIndex(int value) { index = value >= static_cast<int>(pool.size()) || value < 0 ? 0 : value; }

Engine::GameObject* ObjectPooler::GetAvailableObject() {
    if (pool.empty()) return nullptr;
    const int count = static_cast<int>(pool.size());
    Engine::GameObject* chosen = nullptr;
    int chosenIndex = 0;
    for (int i = 0; i < count; ++i) {
        // Wraps round the end: with index 2 and three objects the order is 2, 0, 1.
        const int at = (index + i) % count;
        Engine::GameObject* object = pool[static_cast<size_t>(at)].Get();
        // An entry whose reference gives null is passed over but keeps its place.
        if (object && !object->activeSelf()) {
            chosen = object;
            chosenIndex = at;
            break;
        }
    }
    if (!chosen) {
        // Copies are taken from the pooled objects in turn, so every model keeps showing up as the pool grows.
        Engine::GameObject* original = nullptr;
        while (!original && lastDuplicate < count) original = pool[static_cast<size_t>(lastDuplicate++)].Get();
        if (!original) return nullptr;
        chosen = Engine::Instantiate(original, Engine::Vector3::zero(), Engine::Quaternion::identity());
        pool.emplace_back(chosen);
        chosenIndex = static_cast<int>(pool.size()) - 1;
    }
    chosen->SetActive(true);
    // The next search starts after this object; past the last entry SetIndex goes back to 0.
    SetIndex(chosenIndex + 1);
    return chosen;
}

}  // namespace Korvane
