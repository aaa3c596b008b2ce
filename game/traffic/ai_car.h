// One traffic car. The spawner places it; it returns itself to the pool by deactivating.
#pragma once

#include "engine/core/component.h"

namespace Korvane {

class AICar final : public Engine::Behaviour {
    ENGINE_COMPONENT(AICar)
public:
    bool OnOppositeLane = false;
    float BodyExtraWidth = 0.0f;

    // Despawns the car at once: off the spawner's live list and back into the pool.
    void Destroy();
};

}  // namespace Korvane
