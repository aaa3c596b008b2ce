/*
 * Moves the emitter to the given point, counts one more particle and ends a pause.
 */
#include "game/vehicle/tyre_smoke.h"

#include "engine/core/transform.h"

namespace Korvane {

void TyreSmoke::Emit(Engine::Vector3 worldPosition) {
    transform()->SetPosition(worldPosition);
    lastEmitPosition = worldPosition;
    paused = false;
    ++particleCount;
}

}  // namespace Korvane
