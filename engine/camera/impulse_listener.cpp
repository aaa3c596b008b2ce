/*
 * Looks up the shared impulses at a point, filtered by the listener's channels, and scales their
 * sum by its gain.
 */
#include "engine/camera/impulse_listener.h"

#include "engine/camera/impulse_manager.h"
#include "engine/core/time.h"

namespace Engine {

Vector3 ImpulseListener::Displacement(Vector3 position) const {
    return detail::ImpulseManager::DisplacementAt(position, channelMask, Time::timeAsDouble()) * gain;
}

}  // namespace Engine
