// Put next to a VirtualCamera: the camera then shakes with the impulses it hears.
#pragma once

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace Engine {

class ImpulseListener final : public Behaviour {
    ENGINE_COMPONENT(ImpulseListener)
public:
    ImpulseListener() = default;
    ImpulseListener(const ImpulseListener& other) = default;

    int channelMask = -1;
    float gain = 1.0f;

    // The summed displacement of the impulses heard at `position` now (game time).
    Vector3 Displacement(Vector3 position) const;
};

}  // namespace Engine
