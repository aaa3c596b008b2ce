// Template part of event_system.h.
#pragma once

#include "engine/core/game_object.h"

namespace Engine {

template <class T>
T* FindHandler(GameObject* start, GameObject** owner) {
    for (GameObject* g = start; g; g = g->parent()) {
        for (const auto& component : g->components()) {
            auto* behaviour = dynamic_cast<Behaviour*>(component.get());
            // Only a Behaviour can be switched off; a disabled one is skipped and the search goes
            // on upward.
            if (behaviour && !behaviour->isActiveAndEnabled()) continue;
            if (T* handler = dynamic_cast<T*>(component.get())) {
                if (owner) *owner = g;
                return handler;
            }
        }
    }
    // The owner argument keeps its old value here, so callers start it at null or read it only
    // after a match.
    return nullptr;
}

}  // namespace Engine
