// Internal: the impulses in flight, shared by every source and listener.
#pragma once

#include "engine/camera/impulse_source.h"

namespace Engine::detail {

struct ImpulseEvent {
    ImpulseDefinition definition;
    Vector3 position;
    Vector3 velocity;
    double startTime = 0.0;
};

class ImpulseManager {
public:
    static void Add(const ImpulseEvent& impulse);
    static Vector3 DisplacementAt(Vector3 position, int channelMask, double now);
    static int ActiveCount(double now);
    static void Clear();
};

}  // namespace Engine::detail
