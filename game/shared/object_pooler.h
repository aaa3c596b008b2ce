// A pool of reusable scene objects. Objects go back to the pool by being deactivated; the pool grows by
// one copy only when every pooled object is in use.
#pragma once

#include <vector>

#include "engine/core/object.h"

namespace Engine {
class GameObject;
}

namespace Korvane {

class ObjectPooler {
public:
    ObjectPooler() = default;
    // Starts the pool with one object made from `templ`.
    explicit ObjectPooler(const Engine::GameObject* templ);

    // An inactive object made from `templ` at the world origin, appended to the pool.
    Engine::GameObject* Add(const Engine::GameObject* templ);
    // An inactive pooled object, activated; a new copy when all are in use; null when the pool is empty.
    Engine::GameObject* GetAvailableObject();

    int Index() const { return index; }
    // A value past the end wraps to the first object.
    void SetIndex(int value);
    const std::vector<Engine::Ref<Engine::GameObject>>& Pool() const { return pool; }

private:
    std::vector<Engine::Ref<Engine::GameObject>> pool;
    int index = 0;
    int lastDuplicate = 0;
};

}  // namespace Korvane
