// Impulses: short, decaying shakes sent from a point in the world (a hit, an explosion, a gear kick)
// and felt by every virtual camera with an ImpulseListener within reach.
#pragma once

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace Engine {

struct ImpulseDefinition {
    // Bit mask; listeners hear the channels in their own mask.
    int channel = 1;
    float amplitudeGain = 1.0f;
    float frequencyGain = 1.0f;
    // The signal swings back and forth along the velocity at this rate, times the frequency gain.
    float signalFrequency = 8.0f;
    // Envelope, seconds: rise to full strength, hold, fade out.
    float attackTime = 0.0f;
    float sustainTime = 0.2f;
    float decayTime = 0.7f;
    // Full strength within the radius, fading to nothing over the dissipation distance beyond it.
    float impactRadius = 100.0f;
    float dissipationDistance = 100.0f;

    float TotalTime() const { return attackTime + sustainTime + decayTime; }
    // 0 before the start, 1 while held, 0 from TotalTime() on.
    float Envelope(float elapsed) const;
};

class ImpulseSource final : public Behaviour {
    ENGINE_COMPONENT(ImpulseSource)
public:
    ImpulseSource() = default;
    ImpulseSource(const ImpulseSource& other) = default;

    ImpulseDefinition definition;
    Vector3 defaultVelocity{0.0f, -1.0f, 0.0f};

    // From the own position, at game time. The velocity sets the direction and strength (metres of
    // displacement at full envelope).
    void GenerateImpulse(Vector3 velocity);
    void GenerateImpulse(float force) { GenerateImpulse(defaultVelocity * force); }
    void GenerateImpulse() { GenerateImpulse(defaultVelocity); }
    void GenerateImpulseAt(Vector3 position, Vector3 velocity);

    // Impulses still running; finished ones are dropped as they are read.
    static int ActiveImpulseCount();
    static void ClearImpulses();
};

}  // namespace Engine
