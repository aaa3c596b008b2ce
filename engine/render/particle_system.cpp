#include "engine/render/particle_system.h"

#include "engine/core/game_object.h"

namespace Engine {

bool ParticleSystem::IsEmitting() const {
    const GameObject* go = gameObject();
    return playing && emissionEnabled && go && go->activeInHierarchy();
}

void ParticleSystem::OnActiveInHierarchyChanged(bool active) {
    // A pooled effect restarts each time it is taken from its pool.
    if (active && playOnAwake) playing = true;
}

}  // namespace Engine
