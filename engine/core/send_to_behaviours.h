// Hands a callback to every active, enabled behaviour on one object, for events the engine delivers
// (contacts). Callbacks may add components, deactivate or destroy the object; a throw is logged.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace Engine {

template <class Fn>
void SendToBehaviours(GameObject* target, const char* what, Fn&& fn) {
    Ref<GameObject> alive(target);
    for (size_t i = 0; alive && i < target->components().size(); ++i) {
        Component* c = target->components()[i].get();
        if (!c->IsBehaviour()) continue;
        auto* b = static_cast<Behaviour*>(c);
        if (!b->isActiveAndEnabled()) continue;
        Runtime::CallSafely(what, b, [&] { fn(b); });
    }
}

}  // namespace Engine
