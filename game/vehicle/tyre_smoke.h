// The car's one smoke emitter, shared by its four wheels: the wheel moves it to the tyre and emits.
#pragma once

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace Korvane {

class TyreSmoke final : public Engine::Component {
    ENGINE_COMPONENT(TyreSmoke)
public:
    bool IsPaused() const { return paused; }
    int ParticleCount() const { return particleCount; }
    Engine::Vector3 LastEmitPosition() const { return lastEmitPosition; }

    void Emit(Engine::Vector3 worldPosition);
    void Pause() { paused = true; }
    void Stop() { paused = true; }
    void Clear() { particleCount = 0; }

private:
    bool paused = true;
    int particleCount = 0;
    Engine::Vector3 lastEmitPosition;
};

}  // namespace Korvane
